// The ad bridge against the stand-in native ad class (bridge/java/linesword/host/AppLovinSDK):
// requests by method name, reports back from Java to the requester's callbacks.
#include <gtest/gtest.h>

#include <thread>

#include "bridge_env.h"
#include "engine/core/log.h"
#include "game/bridge/app_lovin_android_sdk.h"
#include "game/game_scene_entry.h"

namespace {

using game::AppLovinAndroidSDK;

// Counts how often each of a request's two callbacks ran, so one comparison checks both: {1, 0} is
// one success and no failure. A second payout shows up as 2, which a bool would hide.
struct Paid {
    int suc = 0, def = 0;
    bool operator==(const Paid&) const = default;
};
void PrintTo(const Paid& p, std::ostream* os) {
    *os << "{suc " << p.suc << ", def " << p.def << "}";
}

class AdBridge : public test::BridgeTest {
  protected:
    // Adds the entry object that reports are addressed to. Report sends to game::kNativeReceiver
    // unless told otherwise, so the object has to carry exactly that name to be found.
    void SetUp() override {
        BridgeTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it is
        // checked again here before the scene is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        entry = engine::GameObject::Create(std::string(game::kNativeReceiver))
                    ->AddComponent<game::GameEntry>();
    }
    // Both callbacks hold p by reference, so p must stay alive until the request is answered or
    // replaced by a newer one.
    void Request(Paid& p) {
        AppLovinAndroidSDK::Instance().ShowRewardedAd([&p] { ++p.suc; }, [&p] { ++p.def; });
    }
    game::GameEntry* entry = nullptr;
};

TEST_F(AdBridge, RequestsReachOneLazilyMadeNativeObjectByTheirExactNames) {
    AppLovinAndroidSDK& sdk = AppLovinAndroidSDK::Instance();
    EXPECT_EQ(HostLog(), "");  // nothing made before the first request
    sdk.InitSDK();
    // The second call must leave no trace: the expected log below has a single constructor line.
    sdk.InitSDK();
    sdk.ShowInterstitialAd();
    sdk.ShowRewardedAd({}, {});
    sdk.ShowBanner();
    sdk.HideBanner();
    sdk.ShowNativeAd();
    sdk.HideNativeAd();
    // The log is compared whole, so order, spelling and count all matter. Only showInterstitialAd
    // starts with a small letter; JNI looks methods up by exact name, so the case has to match.
    EXPECT_EQ(HostLog(),
              "AppLovinSDK()\nshowInterstitialAd()\nShowRewardedAd()\nShowBanner()\nHideBanner()"
              "\nShowNativeAd()\nHideNativeAd()");
}

TEST_F(AdBridge, AShowWithoutInitMakesTheObjectFirst) {
    // The first call makes the object and the second reuses it, hence one constructor line before
    // two ShowBanner lines.
    AppLovinAndroidSDK::Instance().ShowBanner();
    AppLovinAndroidSDK::Instance().ShowBanner();
    EXPECT_EQ(HostLog(), "AppLovinSDK()\nShowBanner()\nShowBanner()");
}

TEST_F(AdBridge, AReportFromJavaReachesTheCallbackOnTheNextFrame) {
    std::thread::id ranOn;
    int paid = 0;
    AppLovinAndroidSDK::Instance().ShowRewardedAd(
        [&] {
            ++paid;
            ranOn = std::this_thread::get_id();
        },
        {});
    // The text plays no part in the payout; the method name alone selects the success callback.
    Report("RewardSucCallBack", "ignored text");
    EXPECT_EQ(paid, 0);  // queued, not run inside the Java call
    engine.RunFrames(1);
    EXPECT_EQ(paid, 1);
    // The callback runs on the thread that runs the frames, so it may touch game state without
    // locking.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(AppLovinAndroidSDK::Instance().rewardPending());
}

// Steps: '1' / '2' a rewarded request by requester 1 / 2, 'S' / 'D' a success / failure report
// from Java; a frame after each.
struct ReportCase {
    const char* name;
    const char* steps;
    // Expected counts per requester after the last step; {} means that neither callback ran.
    Paid first, second;
};
void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name << " (" << c.steps << ")";
}

class AdReports : public AdBridge, public ::testing::WithParamInterface<ReportCase> {};

// A request is answered by the first report after it and then forgotten. In "1DS" the D pays the
// failure callback, giving {0, 1}, and the S finds no request left. In "12S" the second request
// takes the place of the first, so only the second is paid.
TEST_P(AdReports, AreConsumedOnce) {
    Paid first, second;
    for (const char* s = GetParam().steps; *s; ++s) {
        if (*s == '1') Request(first);
        if (*s == '2') Request(second);
        if (*s == 'S') Report("RewardSucCallBack");
        if (*s == 'D') Report("RewardDefCallBack");
        // Delivers each report before the next step. Without it the S of "1S2D" would still be
        // queued when request 2 replaced request 1, and would pay the wrong requester.
        engine.RunFrames(1);
    }
    EXPECT_EQ(first, GetParam().first);
    EXPECT_EQ(second, GetParam().second);
}

// The name function supplies the suffix of each test's name, which gtest requires to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AdReports,
                         ::testing::Values(ReportCase{"success", "1S", {1, 0}, {}},
                                           ReportCase{"success_twice", "1SS", {1, 0}, {}},
                                           ReportCase{"success_then_failure", "1SD", {1, 0}, {}},
                                           ReportCase{"failure_then_success", "1DS", {0, 1}, {}},
                                           ReportCase{"unsolicited", "S", {}, {}},
                                           ReportCase{"newer_request_replaces", "12S", {}, {1, 0}},
                                           ReportCase{
                                               "each_request_its_report", "1S2D", {1, 0}, {0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Odd messages from the native side: a log line at most, nothing paid, and the request still
// answered once by the proper report after them.
struct OddCase {
    const char* name;
    const char* object;
    const char* method;
    const char* text;
    // Success count expected after the odd message's own frame: 1 if it still counts as a proper
    // report, 0 if the request must stay open.
    int paidAtOnce;
};
void PrintTo(const OddCase& c, std::ostream* os) {
    *os << c.name;
}

class AdOddMessages : public AdBridge, public ::testing::WithParamInterface<OddCase> {};

// The total is one success whichever way the odd message goes. With unknown_method nothing is paid
// at first, then the first proper report pays and the second finds nothing. With null_text the odd
// message has already paid, so both later reports find nothing.
TEST_P(AdOddMessages, NeitherCrashNorPayTwice) {
    const OddCase& c = GetParam();
    Paid p;
    Request(p);
    Report(c.method, c.text, c.object);
    engine.RunFrames(1);
    EXPECT_EQ(p.suc, c.paidAtOnce);
    Report("RewardSucCallBack");
    // Both reports are queued before the same frame, so the request must be cleared by the first
    // delivery, not at the end of the frame.
    Report("RewardSucCallBack");
    engine.RunFrames(1);
    EXPECT_EQ(p.suc, 1);
    EXPECT_EQ(p.def, 0);
}

// Only the first row has the right object and method, so it pays although its text is null. The
// others miss on one of the two and must leave the request waiting.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdOddMessages,
    ::testing::Values(OddCase{"null_text", "GameSceneEntry", "RewardSucCallBack", "(null)", 1},
                      OddCase{"unknown_method", "GameSceneEntry", "RewardMaybeCallBack", "x", 0},
                      OddCase{"null_method", "GameSceneEntry", "(null)", "x", 0},
                      OddCase{"null_object", "(null)", "RewardSucCallBack", "x", 0},
                      OddCase{"other_object", "UmengSDK", "RewardSucCallBack", "x", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Whichever scene is loaded, its entry object answers to the one name the native side uses.
struct SceneCase {
    const char* name;
    int index;
    bool gameScene;  // GameSceneEntry, else GameEntry
};
void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

// Built on BridgeTest and not on AdBridge, whose SetUp makes a receiver of its own; here the
// loaded scene has to supply it.
class AdReportsInScene : public test::BridgeTest,
                         public ::testing::WithParamInterface<SceneCase> {};

TEST_P(AdReportsInScene, ReachTheEntryObject) {
    // Scenes are loaded by index, so they have to be registered first.
    game::RegisterScenes();
    engine::SceneManager::Get().LoadScene(GetParam().index);
    // Looked up with no frame run in between: the entry object must exist as soon as LoadScene
    // returns.
    engine::GameObject* receiver = engine::GameObject::Find(game::kNativeReceiver);
    ASSERT_TRUE(receiver);
    if (GetParam().gameScene) {
        EXPECT_TRUE(receiver->GetComponent<game::GameSceneEntry>());
    } else {
        EXPECT_TRUE(receiver->GetComponent<game::GameEntry>());
    }
    int paid = 0;
    AppLovinAndroidSDK::Instance().ShowRewardedAd([&] { ++paid; }, {});
    Report("RewardSucCallBack");
    engine.RunFrames(1);
    EXPECT_EQ(paid, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdReportsInScene,
                         ::testing::Values(SceneCase{"boot", 0, false}, SceneCase{"game", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the native ad class (or its methods, or a Java VM at all) every request logs a line
// and a rewarded one fails at once, through the requester's failure callback.
struct NoNativeCase {
    const char* name;
    // Java class the bridge is told to use: one that does not exist, or one that lacks the ad
    // methods.
    const char* nativeClass;
};
void PrintTo(const NoNativeCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses GameFixture directly because BridgeTest skips when no VM can be started, and these failures
// must be handled in that case too. The result of StartTestJvm is therefore ignored.
class AdsWithoutNativeSide : public test::GameFixture,
                             public ::testing::WithParamInterface<NoNativeCase> {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        test::StartTestJvm();  // this process's VM gets the test class path whatever runs first
    }
};

TEST_P(AdsWithoutNativeSide, LogEveryRequestAndFailTheRewardedOne) {
    AppLovinAndroidSDK& sdk = AppLovinAndroidSDK::Instance();
    // Set before the first request, because the native object is made on first use from this name.
    sdk.nativeClass = GetParam().nativeClass;
    using Op = void (*)(AppLovinAndroidSDK&);
    const Op ops[] = {
        [](AppLovinAndroidSDK& s) { s.ShowInterstitialAd(); },
        [](AppLovinAndroidSDK& s) { s.ShowBanner(); },
        [](AppLovinAndroidSDK& s) { s.HideBanner(); },
        [](AppLovinAndroidSDK& s) { s.ShowNativeAd(); },
        [](AppLovinAndroidSDK& s) { s.HideNativeAd(); },
    };
    // The second round shows that a failed first attempt neither silences later requests nor
    // leaves them waiting.
    for (int round = 0; round < 2; ++round) {
        for (Op op : ops) {
            // A fresh capture for each operation, so a line logged by one cannot satisfy the check
            // of the next.
            test::LogCapture log;
            op(sdk);
            EXPECT_GE(log.Count("ads: "), 1) << "round " << round;
        }
        Paid p;
        test::LogCapture log;
        sdk.ShowRewardedAd([&p] { ++p.suc; }, [&p] { ++p.def; });
        // No frame has been run, so the failure callback must have been called before
        // ShowRewardedAd returned.
        EXPECT_EQ(p, (Paid{0, 1}));
        EXPECT_GE(log.Count("ads: "), 1);
        EXPECT_FALSE(sdk.rewardPending());
    }
    // A report that arrives anyway finds nothing to pay.
    sdk.RewardSucCallBack();
    sdk.RewardDefCallBack();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdsWithoutNativeSide,
    ::testing::Values(NoNativeCase{"missing_class", "linesword.host.NoSuchAds"},
                      NoNativeCase{"missing_methods", "linesword.host.EmptyAds"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
