#pragma once
// The ad bridge: one object of the host's native ad class, made on first use, receives the
// show and hide requests by method name; the native side's report on a rewarded ad comes back
// through the entry scripts ("RewardSucCallBack" / "RewardDefCallBack") to the callbacks of the
// request it answers.
//
// A rewarded request is answered once: its callbacks are stored before the native call and the
// first report uses them up, so a duplicate, late or unsolicited report runs nothing and a
// requester is paid at most once per ad. A newer request replaces an unanswered one. Without a
// native side (no Java VM, a missing class or method) every request logs a line and a rewarded
// one is answered at once as failed. Main thread only.
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/native/android_java_object.h"
#include "game/bridge/host_classes.h"

namespace game {

// What a rewarded ad runs when it pays out or fails; may be empty.
using AdCallBack = std::function<void()>;

class AppLovinAndroidSDK : public engine::Service {
  public:
    explicit AppLovinAndroidSDK(engine::Engine&) {}
    static AppLovinAndroidSDK& Instance();

    engine::AndroidJavaObject mJo;  // empty until first use
    AdCallBack SucCallBack;         // of the request waiting for its report
    AdCallBack DefCallBack;
    // The native ad class; read when the object is made.
    std::string nativeClass{kNativeAdClass};

    // Makes the native object if that was not tried yet; every request below does it too.
    void InitSDK();
    void ShowInterstitialAd();
    void ShowRewardedAd(AdCallBack sucCallBack, AdCallBack defCallBack);
    // The native side's reports, through the entry scripts.
    void RewardSucCallBack();
    void RewardDefCallBack();
    void ShowBanner();
    void HideBanner();
    void ShowNativeAd();
    void HideNativeAd();

    // True while a rewarded request waits for its report.
    bool rewardPending() const { return mRewardPending; }

  private:
    // True when the native method ran.
    bool CallNative(const char* method);
    // Takes the waiting request's callback for `success` (or failure) and forgets the other.
    AdCallBack TakeReport(bool success, const char* report);

    bool mCreateTried = false;
    bool mRewardPending = false;
};

}  // namespace game
