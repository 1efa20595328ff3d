// Every fight touch shows a ring where the finger came down: bright when it struck, dim when
// it only queued the next blow or fell in the cool-down; from a fixed pool, gone after a
// moment.
#include <gtest/gtest.h>

#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/touch_wnd.h"
#include "tests/game/fight_support.h"
#include "uikit/ggraph.h"

namespace {

class TapRings : public test::FightFixture {
  protected:
    game::TouchWnd* touch() {
        return dynamic_cast<game::TouchWnd*>(
            game::WindowManager::Instance().GetWndByResName("TouchWnd"));
    }
    // The rings that are showing now, in slot order, as struck (true) or only heard.
    std::vector<bool> Showing() {
        std::vector<bool> out;
        for (int i = 0; i < game::TapRings::kPool; ++i)
            if (uikit::GGraph* g = touch()->rings().ring(i); g && g->visible())
                out.push_back(touch()->rings().struck(i));
        return out;
    }
};

TEST_F(TapRings, AStrikeShinesAQueuedTouchAndACoolDownTouchShowDim) {
    StartFight(1);
    boss()->hp = 1e9;
    boss()->speed = boss()->curCd = 100;  // the boss holds back
    ASSERT_TRUE(touch());
    ASSERT_EQ(touch()->rings().live(), 0);
    Touch();
    engine.RunFrames(1);
    EXPECT_EQ(Showing(), std::vector<bool>({true}));
    // At the finger: the middle of the screen.
    uikit::GGraph* first = touch()->rings().ring(0);
    uikit::GRoot& root = uikit::GRoot::Get();
    EXPECT_NEAR(first->x(), root.width() * 0.5f, 1.0f);
    EXPECT_NEAR(first->y(), root.height() * 0.5f, 1.0f);
    // The blow is still playing: this touch only queues the next one.
    Touch();
    engine.RunFrames(1);
    EXPECT_EQ(Showing(), std::vector<bool>({true, false}));
    // Both fade within a moment.
    RunSeconds(game::TapRings::kLife);
    EXPECT_EQ(touch()->rings().live(), 0);
    // Wait for the combo to end and its cool-down to start: a touch then is only heard.
    for (int f = 0; f < 300 && !(player()->isCd && player()->curCd > 0.3f); ++f)
        engine.RunFrames(1);
    ASSERT_TRUE(player()->isCd);
    const int hits = record().playerHits;
    Touch();
    engine.RunFrames(1);
    EXPECT_EQ(record().playerHits, hits);
    EXPECT_EQ(Showing(), std::vector<bool>({false}));
}

// A burst of touches takes rings from the pool, never more than the pool, and makes no new
// objects: the window's children stay as many as they were.
TEST_F(TapRings, ABurstReusesThePool) {
    StartFight(1);
    boss()->hp = 1e9;
    ASSERT_TRUE(touch());
    const int children = touch()->contentPane()->numChildren();
    for (int i = 0; i < 20; ++i) {
        Touch();
        engine.RunFrames(2);
    }
    EXPECT_EQ(touch()->rings().live(), game::TapRings::kPool);
    EXPECT_EQ(touch()->contentPane()->numChildren(), children);
}

// Outside the fight a touch draws the line, not a ring.
TEST_F(TapRings, NoRingOutsideTheFight) {
    BootOn(1);
    ASSERT_TRUE(touch());
    Touch();
    engine.RunFrames(1);
    EXPECT_EQ(touch()->rings().live(), 0);
}

}  // namespace
