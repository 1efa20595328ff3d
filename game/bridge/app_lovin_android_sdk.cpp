/*
 * Sends ad requests by method name to one Java object and routes reward reports back to C++
 * callbacks. Requests go through CallNative, which makes the object on demand and turns a failure
 * into a log line and false. Only ShowRewardedAd acts on that false, by answering itself as
 * failed. It shares the two callbacks and the pending flag with the report methods, which claim
 * them through TakeReport.
 */
#include "game/bridge/app_lovin_android_sdk.h"

#include <utility>

#include "engine/core/log.h"

namespace game {

AppLovinAndroidSDK& AppLovinAndroidSDK::Instance() {
    return engine::Engine::Get().Service<AppLovinAndroidSDK>();
}

void AppLovinAndroidSDK::InitSDK() {
    // Once: a class that is missing now stays missing, and each attempt would log again.
    if (mCreateTried) return;
    mCreateTried = true;
    mJo = engine::AndroidJavaObject(nativeClass);
    if (!mJo)
        engine::Log::Info("ads: no native ad object ({}); ad requests do nothing", nativeClass);
}

bool AppLovinAndroidSDK::CallNative(const char* method) {
    InitSDK();
    if (!mJo) {
        engine::Log::Info("ads: {} ignored: no native ad object", method);
        return false;
    }
    if (!mJo.Call(method)) {
        engine::Log::Info("ads: {} did not reach the native ad class", method);
        return false;
    }
    return true;
}

void AppLovinAndroidSDK::ShowInterstitialAd() {
    CallNative("showInterstitialAd");
}

void AppLovinAndroidSDK::ShowRewardedAd(AdCallBack sucCallBack, AdCallBack defCallBack) {
    // Stored first, so a report can never find the previous request's callbacks.
    SucCallBack = std::move(sucCallBack);
    DefCallBack = std::move(defCallBack);
    // Must be set before the native call: the failure path below runs through TakeReport, which
    // ignores a report while the flag is down, so the requester would get no answer.
    mRewardPending = true;
    if (!CallNative("ShowRewardedAd")) {
        engine::Log::Info("ads: rewarded ad unavailable; the request fails");
        RewardDefCallBack();
    }
}

AdCallBack AppLovinAndroidSDK::TakeReport(bool success, const char* report) {
    if (!mRewardPending) {
        engine::Log::Info("ads: {} with no rewarded request waiting; ignored", report);
        return {};
    }
    mRewardPending = false;
    // Both are dropped before the callback runs: it may request the next ad.
    AdCallBack suc = std::exchange(SucCallBack, {});
    // exchange leaves the member definitely empty, which a plain move from a std::function does
    // not promise.
    AdCallBack def = std::exchange(DefCallBack, {});
    return success ? suc : def;
}

void AppLovinAndroidSDK::RewardSucCallBack() {
    // An ignored report and a request made without a callback both yield an empty function, so
    // neither is called.
    if (AdCallBack run = TakeReport(true, "RewardSucCallBack")) run();
}

void AppLovinAndroidSDK::RewardDefCallBack() {
    if (AdCallBack run = TakeReport(false, "RewardDefCallBack")) run();
}

void AppLovinAndroidSDK::ShowBanner() {
    CallNative("ShowBanner");
}
void AppLovinAndroidSDK::HideBanner() {
    CallNative("HideBanner");
}
void AppLovinAndroidSDK::ShowNativeAd() {
    CallNative("ShowNativeAd");
}
void AppLovinAndroidSDK::HideNativeAd() {
    CallNative("HideNativeAd");
}

}  // namespace game
