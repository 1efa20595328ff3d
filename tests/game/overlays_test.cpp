/*
 * Drives the booted game scene through taps and events to check which overlay receives a touch and
 * how floating messages are shown. Taps go through the UI root's hit testing to the touch window,
 * which passes them to the line and, while the fight flag is set, to the player. Messages travel
 * as OpenTips events to the tips window, whose items return to a pool once their timelines end.
 * Tests that touch the middle of the screen first tap the start button, because its area otherwise
 * lies over the touch window.
 */
#include <gtest/gtest.h>

#include "game/core/event_manager.h"
#include "game/drawing/draw_line.h"
#include "game/fight/player_entity.h"
#include "game/level/level_manager.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/game_com.h"
#include "game/ui/screens/tips_wnd.h"
#include "game/ui/screens/touch_wnd.h"
#include "tests/game/game_fixture.h"
#include "tests/game/log_capture.h"
#include "uikit/gbutton.h"
#include "uikit/gcomponent.h"
#include "uikit/ggraph.h"
#include "uikit/groot.h"
#include "uikit/gtextfield.h"
#include "uikit/package.h"

using namespace game;

namespace {

// Counts presses and releases; the overrides don't call the base, so DrawLine's own handling of
// them doesn't run.
class CountingLine : public DrawLine {
  public:
    ENGINE_COMPONENT(CountingLine)
    int downs = 0, ups = 0;
    void MouseDown() override { ++downs; }
    void MouseUp() override { ++ups; }
};

// Counts strikes in place of PlayerEntity's own attack, which the override doesn't call.
class CountingPlayer : public PlayerEntity {
  public:
    ENGINE_COMPONENT(CountingPlayer)
    int strikes = 0;
    void Attck() override { ++strikes; }
};

class Overlays : public test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Boot(60);  // past the transition overlay
    }
    // Looks the window up on each call and gives null if it is absent or of another type; callers
    // dereference the result unchecked.
    TipsWnd* tips() {
        return dynamic_cast<TipsWnd*>(WindowManager::Instance().GetWndByResName("TipsWnd"));
    }
};

TEST_F(Overlays, TouchesReachTheTouchWindowThroughTheTipsAndAroundTheHomeBar) {
    auto* touch = dynamic_cast<TouchWnd*>(WindowManager::Instance().GetWndByResName("TouchWnd"));
    auto* home = dynamic_cast<GameCom*>(WindowManager::Instance().GetWndByResName("GameCom"));
    ASSERT_TRUE(touch && home && touch->TouchBG);
    Tap(home->startBtn.Get());  // start: the start area and the panel go away
    uikit::GRoot& root = uikit::GRoot::Get();
    struct Row {
        const char* where;
        glm::vec2 uiPoint;  // design units (1080 x 1920)
        uikit::GObject* expect;
    } rows[] = {
        {"middle of the screen", {540, 900}, touch->TouchBG.Get()},
        {"where the upgrade panel was", {540, 1650}, touch->TouchBG.Get()},
        {"the settings button", {990, 236}, home->setBtn.Get()},
        {"the level label (not touchable)", {540, 240}, touch->TouchBG.Get()},
    };
    for (auto& r : rows) {
        // The climb stops at the expected object, at a button or at a direct child of the root, so
        // a touch taken by the wrong button is reported as that button.
        uikit::GObject* got = root.ObjectUnderPoint(root.RootToScreen(r.uiPoint));
        // A button's own children count as the button.
        while (got && got != r.expect && got->parent() && got->parent() != root.asCom() &&
               !got->asButton())
            got = got->parent();
        EXPECT_EQ(got, r.expect) << r.where;
    }
}

TEST_F(Overlays, TouchWindowForwardsToTheLineAndDuringAFightToThePlayer) {
    auto* touch = dynamic_cast<TouchWnd*>(WindowManager::Instance().GetWndByResName("TouchWnd"));
    touch->OnTouchBegin();  // no line in the scene yet: nothing receives it, nothing breaks
    touch->OnTouchEnd();
    auto* line = engine::GameObject::Create("Line")->AddComponent<CountingLine>();
    auto* player = engine::GameObject::Create("Player")->AddComponent<CountingPlayer>();
    auto* home = dynamic_cast<GameCom*>(WindowManager::Instance().GetWndByResName("GameCom"));
    Tap(home->startBtn.Get());
    TapAt(uikit::GRoot::Get().RootToScreen({540, 900}));
    EXPECT_EQ(line->downs, 1);
    EXPECT_EQ(line->ups, 1);
    // The player already exists here, so zero shows that the fight flag, not a missing receiver,
    // holds the strike back.
    EXPECT_EQ(player->strikes, 0);
    LevelManager::Instance().mFightAction = true;
    TapAt(uikit::GRoot::Get().RootToScreen({540, 900}));
    // The line still gets the second tap, so the fight adds a receiver and doesn't replace one.
    EXPECT_EQ(line->downs, 2);
    EXPECT_EQ(player->strikes, 1);
}

TEST_F(Overlays, FloatingMessagesUsePooledItemsThatNeverCatchTouches) {
    auto& bus = EventManager::Instace();
    bus.EmitEvent(EventKey::OpenTips, {std::string("Hello")});
    bus.EmitEvent(EventKey::OpenTips, {std::string("World")});
    uikit::GComponent* pane = tips()->contentPane();
    ASSERT_EQ(pane->numChildren(), 2);
    auto* first = pane->GetChildAt(0)->asCom();
    auto* second = pane->GetChildAt(1)->asCom();
    EXPECT_EQ(first->GetChild("n1")->text(), "Hello");
    EXPECT_EQ(second->GetChild("n1")->text(), "World");  // added above the first
    // No frame has run between the two events, so neither item has moved from its starting place.
    EXPECT_EQ(first->xy(), second->xy());
    EXPECT_FALSE(first->touchable());
    engine.RunFrames(200);  // both timelines end
    EXPECT_EQ(pane->numChildren(), 0);
    ASSERT_EQ(tips()->tipsItemPool.size(), 2u);
    // The first message ended first, so it went into the pool first.
    EXPECT_EQ(tips()->tipsItemPool[0].Get(), first);
    bus.EmitEvent(EventKey::OpenTips, {std::string("Again")});
    EXPECT_EQ(pane->GetChildAt(0), first);  // reused in the order returned
}

TEST_F(Overlays, MalformedMessagesAreDropped) {
    auto& bus = EventManager::Instace();
    test::LogCapture lines;
    bus.EmitEvent(EventKey::OpenTips, {});
    // An int where the handler needs a string, as opposed to the missing argument above.
    bus.EmitEvent(EventKey::OpenTips, {42});
    EXPECT_EQ(tips()->contentPane()->numChildren(), 0);
    EXPECT_EQ(lines.Lines().size(), 2u);  // one line each
}

TEST_F(Overlays, TipsFromTheBootSceneLoadTheirItemPackageOnDemand) {
    // The boot scene opened the tips from "TipsPkg"; the game scene's tips come from
    // "TipsPackage" (the same window, reused), and its items always from "TipsPkg".
    uikit::UIPackage::RemovePackage("TipsPkg");
    // With the package gone, an item can appear only if the window loads it again.
    EventManager::Instace().EmitEvent(EventKey::OpenTips, {std::string("On demand")});
    EXPECT_EQ(tips()->contentPane()->numChildren(), 1);
}

}  // namespace
