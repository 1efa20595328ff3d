#pragma once
// The game's ad-unit holder: the three ad units the native ad class is configured with, kept
// beside the bridge for the builds that pass them on. Nothing in the game reads it yet.
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "game/bridge/app_lovin_android_sdk.h"

namespace game {

class AppLovinSDK : public engine::Service {
  public:
    explicit AppLovinSDK(engine::Engine&);
    static AppLovinSDK& Instance();

    std::string mInterstitialId;
    int32_t mRretryAttemptInterstitial = 0;
    std::string mRewardedId;
    int32_t mRetryAttemptRewardedAds = 0;
    AdCallBack SucCallBack;
    AdCallBack DefCallBack;
    bool isInited = false;
    std::string mBannerAdUnitId;
};

}  // namespace game
