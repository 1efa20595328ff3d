// The coins window's rewarded video against the stand-in native ad class, which ends the ad as
// its property says and reports back through the entry script, as the host app does.
#include <gtest/gtest.h>

#include "bridge_env.h"
#include "game/bridge/app_lovin_android_sdk.h"
#include "game/bridge/umeng_sdk.h"
#include "game/core/local_data.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/coins_wnd.h"
#include "uikit/gbutton.h"

namespace {

using namespace game;

struct RewardCase {
    const char* name;
    const char* outcome;  // the stand-in's property; empty: it never reports
    int paid;
    bool pending;
};
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class CoinsReward : public test::BridgeTest, public ::testing::WithParamInterface<RewardCase> {
  protected:
    void TearDown() override {
        // The property lives as long as the VM: the next test starts without it.
        if (ads.valid()) ads.CallStatic("setRewardOutcome", std::string());
        BridgeTest::TearDown();
    }
};

TEST_P(CoinsReward, TheVideoPaysOnlyWhenTheAdPaysOut) {
    const RewardCase& c = GetParam();
    ASSERT_TRUE(ads.CallStatic("setRewardOutcome", std::string(c.outcome)));
    Boot(60);
    engine::GameObject::Create("Analytics")->AddComponent<UmengSDK>();
    const Values level{std::string("12")};
    auto* w =
        WindowManager::Instance().OpenWnd<CoinsWnd>("LevelPkg", "CoinsUI", WndLayer::Top, &level);
    ASSERT_TRUE(w);
    engine.RunFrames(40);
    const int money = LocalData::Instance().Money();
    ASSERT_TRUE(w->VideoBtn);
    Tap(w->VideoBtn.Get());
    engine.RunFrames(3);  // the report is delivered on a later frame
    EXPECT_EQ(LocalData::Instance().Money(), money + c.paid);
    EXPECT_EQ(AppLovinAndroidSDK::Instance().rewardPending(), c.pending);
    const std::string host = HostLog();
    EXPECT_NE(host.find("ShowRewardedAd()"), std::string::npos) << host;
    // The window's first parameter goes out with the analytics event, as a string.
    EXPECT_NE(host.find("EventObjectPair(Videos,AddCoinsAD,\"12\")"), std::string::npos) << host;
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CoinsReward,
                         ::testing::Values(RewardCase{"granted", "grant", CoinsWnd::kReward, false},
                                           RewardCase{"refused", "refuse", 0, false},
                                           RewardCase{"unanswered", "", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class CoinsWithoutNativeSide : public test::BridgeTest {};

// Without a native ad side the video fails at once: nothing is paid, and a window opened
// without its level parameter says so in one line instead of failing.
TEST_F(CoinsWithoutNativeSide, AFailedVideoPaysNothingAndAMissingParameterIsLogged) {
    AppLovinAndroidSDK::Instance().nativeClass = "linesword.host.NoSuchAdClass";
    Boot(60);
    auto* w = dynamic_cast<CoinsWnd*>(
        WindowManager::Instance().OpenWnd<CoinsWnd>("LevelPkg", "CoinsUI", WndLayer::Top));
    ASSERT_TRUE(w);
    engine.RunFrames(40);
    ASSERT_TRUE(w->VideoBtn && w->CloseBtn);
    const int money = LocalData::Instance().Money();
    test::LogCapture logs;
    Tap(w->VideoBtn.Get());
    engine.RunFrames(5);
    EXPECT_EQ(LocalData::Instance().Money(), money);
    EXPECT_FALSE(AppLovinAndroidSDK::Instance().rewardPending());
    EXPECT_EQ(logs.Count("opened without a level text"), 1);
    Tap(w->CloseBtn.Get());
    engine.RunFrames(40);
    EXPECT_FALSE(WindowManager::Instance().WndIsShowing("CoinsUI"));
    EXPECT_EQ(WindowManager::Instance().mTopWndNum, 0);
}

}  // namespace
