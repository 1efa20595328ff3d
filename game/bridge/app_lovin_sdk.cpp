#include "game/bridge/app_lovin_sdk.h"

namespace game {

// The ad units of this game's ad account, 16 lowercase hexadecimal digits each.
AppLovinSDK::AppLovinSDK(engine::Engine&)
    : mInterstitialId("4e1f0a9c73b25d68"),
      mRewardedId("b7d2c05e91a4f36e"),
      mBannerAdUnitId("06c9e3a1f48d72b5") {}

AppLovinSDK& AppLovinSDK::Instance() {
    return engine::Engine::Get().Service<AppLovinSDK>();
}

}  // namespace game
