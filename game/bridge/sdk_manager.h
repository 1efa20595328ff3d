#pragma once
// An ad facade whose requests do nothing: the stand-in for builds without ads.
#include "engine/core/engine.h"
#include "game/bridge/app_lovin_android_sdk.h"

namespace game {

class SDKManager : public engine::Service {
  public:
    explicit SDKManager(engine::Engine&) {}
    static SDKManager& Instance();

    void InitSDK() {}
    void ShowInterstitialAd() {}
    void ShowRewardedAd(AdCallBack, AdCallBack) {}
    void ShowBanner() {}
    void HideBanner() {}
};

}  // namespace game
