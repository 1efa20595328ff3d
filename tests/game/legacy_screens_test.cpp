/*
 * Opens the level display, the settings dialog and the loading window by name over the booted
 * game, and checks their state after taps, events and frames; the coins reward is called directly.
 * The windows share the stored data, the flags in GamesManager and the window manager's
 * bookkeeping, so tests set the values they need before the step that reads them. Most effects are
 * animated or delayed, which is why frames are run between an action and its check.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/tween/tweens.h"
#include "game/core/event_manager.h"
#include "game/core/games_manager.h"
#include "game/core/local_data.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/coins_wnd.h"
#include "game/ui/screens/level_wnd.h"
#include "game/ui/screens/loading_wnd.h"
#include "game/ui/screens/setting_wnd.h"
#include "game/window_catalog.h"
#include "tests/game/game_fixture.h"
#include "tests/game/log_capture.h"
#include "uikit/controller.h"
#include "uikit/gbutton.h"
#include "uikit/glist.h"
#include "uikit/gloader.h"
#include "uikit/gprogressbar.h"
#include "uikit/gtextfield.h"
#include "uikit/transition.h"

using namespace game;

namespace {

class Legacy : public test::GameFixture {
  protected:
    // Gives null when the window is missing or of another type, so callers assert on the result
    // before using it.
    LevelWnd* OpenLevel() {
        Boot(60);
        auto* w = dynamic_cast<LevelWnd*>(OpenKnownWindow("LevelUI"));
        engine.RunFrames(2);
        return w;
    }
};

struct SettingCase {
    const char* name;
    bool guide, victory, opens;
};

TEST_F(Legacy, TheSettingsButtonWaitsForTheGuideAndTheVictory) {
    LevelWnd* w = OpenLevel();
    ASSERT_TRUE(w && w->setBtn);
    // The case that opens the dialog has to come last: nothing closes it in the loop, and a dialog
    // left showing would fail the cases that expect none.
    const SettingCase cases[] = {
        {"guide on", true, false, false},
        {"victory on", false, true, false},
        {"both on", true, true, false},
        {"neither", false, false, true},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        GamesManager::Instance().isOpenGuideWnd = c.guide;
        GamesManager::Instance().isSuc = c.victory;
        Tap(w->setBtn.Get());
        // The blocked cases wait just as long, so a dialog that opened late would be caught too.
        engine.RunFrames(40);
        EXPECT_EQ(WindowManager::Instance().WndIsShowing("SettingUI"), c.opens);
    }
}

// Opened as "SettingUI", the dialog closes as "SettingUI", and the Top queue is free again.
TEST_F(Legacy, TheLegacySettingsDialogClosesUnderTheNameItWasOpenedWith) {
    LevelWnd* w = OpenLevel();
    ASSERT_TRUE(w);
    Tap(w->setBtn.Get());
    engine.RunFrames(40);
    auto* set = dynamic_cast<SettingWnd*>(WindowManager::Instance().GetWndByResName("SettingUI"));
    ASSERT_TRUE(set && set->CloseBtn);
    EXPECT_EQ(set->versionTxt->displayText(), "Version: 1.0.1");
    Tap(set->CloseBtn.Get());
    engine.RunFrames(40);
    EXPECT_FALSE(WindowManager::Instance().WndIsShowing("SettingUI"));
    // The count must be back at zero, or a later window of that layer would still find the queue
    // taken.
    EXPECT_EQ(WindowManager::Instance().mTopWndNum, 0);
}

TEST_F(Legacy, TheLevelDisplayShowsItsStartState) {
    // With no tips left the button is hidden, the count reads "X0" and its controller is on page
    // 1.
    LocalData::Instance().SetTipProp(0);
    LocalData::Instance().SetGem(42);
    LevelWnd* w = OpenLevel();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->levelTxt->text(), "1");
    EXPECT_EQ(w->gemTxt->text(), "42");
    EXPECT_EQ(w->heartList->numItems(), 3);
    EXPECT_FALSE(w->prop1Btn->visible());
    EXPECT_EQ(w->prop1Txt->text(), "X0");
    ASSERT_TRUE(w->prop1BtnCtr && w->titleCtr && w->sucCtr);
    EXPECT_EQ(w->prop1BtnCtr->selectedIndex(), 1);
    EXPECT_EQ(w->titleCtr->selectedIndex(), 0);
    // The picture rests at 0.9 of its size, and the victory animation brings it to full size
    // within the 40 frames.
    EXPECT_FLOAT_EQ(w->artLoader->scaleX(), 0.9f);
    w->PlaySucAnim();
    engine.RunFrames(40);
    EXPECT_EQ(w->sucCtr->selectedIndex(), 1);
    EXPECT_FLOAT_EQ(w->artLoader->scaleX(), 1.0f);
}

// Hearts lost -> what the hearts do; a payload without a value is logged and ignored.
TEST_F(Legacy, HeartsFollowTheLostCount) {
    LevelWnd* w = OpenLevel();
    ASSERT_TRUE(w);
    auto icon = [&](int i) { return w->heartList->GetChildAt(i)->asCom()->FindChild("icon"); };
    auto show = [&](int i) { return w->heartList->GetChildAt(i)->asCom()->GetTransition("show"); };
    test::LogCapture logs;
    // Three lost hearts are all of them, and they vanish at once, with no frame run. This also
    // gives the next step a hidden heart to bring back.
    EventManager::Instace().EmitEvent(EventKey::RefreshHeart, {3});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(icon(i)->alpha(), 0);
    // With one lost, the heart at index 1 plays its "show" transition while index 0 stays still.
    EventManager::Instace().EmitEvent(EventKey::RefreshHeart, {1});
    EXPECT_TRUE(show(1)->playing());
    EXPECT_FALSE(show(0)->playing());
    // There are only three hearts, so 7 is out of range and must be logged once with its number.
    EventManager::Instace().EmitEvent(EventKey::RefreshHeart, {7});
    EXPECT_EQ(logs.Count("7"), 1);
    EventManager::Instace().EmitEvent(EventKey::RefreshHeart, {});
    EXPECT_EQ(logs.Count("RefreshHeart without a value"), 1);
    // Letting the transition finish shows that the two bad events in between did not disturb the
    // heart coming back.
    engine.RunFrames(40);
    EXPECT_EQ(icon(1)->alpha(), 1);
}

TEST_F(Legacy, JumpingPastTheLastLevelKeepsIt) {
    GamesManager::Instance().isTest = true;
    // INT_MAX has no next level, as adding one would overflow a signed int. Level 7 going to 8
    // below shows that the jump works otherwise.
    LocalData::Instance().SetLevel(INT_MAX);
    LevelWnd* w = OpenLevel();
    ASSERT_TRUE(w);
    test::LogCapture logs;
    w->OnClickJunpLevel();
    EXPECT_EQ(LocalData::Instance().Level(), INT_MAX);
    EXPECT_EQ(logs.Count("is the last one"), 1);
    LocalData::Instance().SetLevel(7);
    w->OnClickJunpLevel();
    EXPECT_EQ(LocalData::Instance().Level(), 8);
}

TEST_F(Legacy, ThePaidOutVideoAddsOneHundredAndSaysSo) {
    Boot(10);
    struct Sink {
        int calls = 0;
        // An event with a payload adds 100 instead of 1, so a total of 1 proves exactly one event,
        // and an empty one. The sink already listens during SetMoney, so that call must not raise
        // the event either.
        void On(const Values& p) { calls += p.empty() ? 1 : 100; }
    } sink;
    EventManager::Instace().AddEvent(EventKey::RefreshMoney, CallBack::Bind(&sink, &Sink::On));
    LocalData::Instance().SetMoney(5);
    CoinsWnd::RewardSucCallBack();
    EXPECT_EQ(LocalData::Instance().Money(), 105);
    EXPECT_EQ(sink.calls, 1);
}

// The bar counts to 100 and reads "100%" as the window goes, one second after it opened; the
// next opening makes a new window. A probe tween made after the window's own runs after it in
// each frame, so it sees the last values before the window's memory goes at the frame's end.
TEST_F(Legacy, TheLoadingBarEndsAtOneHundredAndTheWindowGoes) {
    Boot(60);
    auto* w = dynamic_cast<LoadingWnd*>(OpenKnownWindow("LoadingUI"));
    ASSERT_TRUE(w && w->Prog && w->Txt);
    engine::Handle<LoadingWnd> handle(w);
    // The id is copied now because the window cannot be read once it is gone.
    const engine::ObjectId firstId = w->Id();
    uikit::GProgressBar* bar = w->Prog.Get();
    uikit::GTextField* txt = w->Txt.Get();
    float lastValue = -1;
    std::string lastText;
    int goneAtFrame = -1, frame = 0;
    // The probe's ten seconds outlast the frames run here, so it is still counting when the window
    // goes.
    engine::Tweens::To(0.0f, 1.0f, 10.0f).OnUpdate([&](float) {
        ++frame;
        // Once the window is seen gone, the raw bar and text pointers must not be touched again.
        // In the frame where it goes they are still read first, which is how the final 100 is
        // caught.
        if (goneAtFrame >= 0) return;
        lastValue = bar->value();
        lastText = txt->displayText();
        if (!handle.Get()) goneAtFrame = frame;
    });
    // 90 frames stop just short of the end and the next 20 pass it, so the window is seen both
    // alive and gone.
    engine.RunFrames(90);
    EXPECT_TRUE(handle.Get());
    EXPECT_LT(lastValue, 100);
    engine.RunFrames(20);
    EXPECT_FALSE(handle.Get());
    EXPECT_EQ(lastValue, 100);
    EXPECT_EQ(lastText, "100%");
    EXPECT_GE(goneAtFrame, 95);
    EXPECT_LE(goneAtFrame, 102);
    // The manager must drop its entry too, or the next opening could find the old window.
    EXPECT_FALSE(WindowManager::Instance().mAllWnd.count("LoadingUI"));
    auto* again = dynamic_cast<LoadingWnd*>(OpenKnownWindow("LoadingUI"));
    ASSERT_TRUE(again);
    // Ids are compared, not pointers, since a new window may be given the old one's address.
    EXPECT_NE(again->Id(), firstId);
    engine.RunFrames(2);
    EXPECT_LT(again->Prog->value(), 100);
}

}  // namespace
