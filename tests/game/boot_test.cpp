/*
 * Boots the game and checks the state it settles in: the active scene, global settings, open
 * windows and their order. A second test sends the StartLevel event and expects the same three
 * windows back, with anything opened on top gone.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/core/event_manager.h"
#include "game/ui/framework/window_manager.h"
#include "tests/game/game_fixture.h"
#include "uikit/groot.h"

using namespace game;

namespace {

class GameBoot : public test::GameFixture {};

TEST_F(GameBoot, SceneZeroEntersTheGameSceneWithItsThreeWindows) {
    Boot();
    auto& sm = engine::SceneManager::Get();
    EXPECT_EQ(sm.GetActiveScene().buildIndex, 1);
    EXPECT_EQ(engine::Time::targetFrameRate(), 100);
    EXPECT_FALSE(engine::Input::Get().multiTouchEnabled());
    auto& wm = WindowManager::Instance();
    EXPECT_TRUE(wm.WndIsShowing("TouchWnd"));
    EXPECT_TRUE(wm.WndIsShowing("GameCom"));
    EXPECT_TRUE(wm.WndIsShowing("TipsWnd"));
    EXPECT_EQ(wm.GetWndByResName("TouchWnd")->sortingOrder(), 300);
    EXPECT_EQ(wm.GetWndByResName("TipsWnd")->sortingOrder(), 700);
    // The design size fits the default 540 x 960 window exactly.
    EXPECT_FLOAT_EQ(uikit::GRoot::Get().contentScaleFactor(), 0.5f);
    // Exactly one listener: a second subscription would handle each StartLevel twice.
    EXPECT_EQ(EventManager::Instace().ListenerCount(EventKey::StartLevel), 1);
}

TEST_F(GameBoot, StartLevelRebuildsTheScreenInPlace) {
    Boot();
    auto& wm = WindowManager::Instance();
    wm.OpenWnd<UIBase>("SetPackage", "SetCom", WndLayer::Top);
    engine.RunFrames(40);
    // Without this check the later EXPECT_FALSE could pass merely because the window never opened.
    ASSERT_TRUE(wm.WndIsShowing("SetCom"));
    EventManager::Instace().EmitEvent(EventKey::StartLevel, {});
    engine.RunFrames(5);
    EXPECT_FALSE(wm.WndIsShowing("SetCom"));
    EXPECT_TRUE(wm.WndIsShowing("GameCom"));
    EXPECT_TRUE(wm.WndIsShowing("TouchWnd"));
    EXPECT_TRUE(wm.WndIsShowing("TipsWnd"));
    // The count of top windows must return to zero along with the closed window.
    EXPECT_EQ(wm.mTopWndNum, 0);
}

}  // namespace
