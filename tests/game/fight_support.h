#pragma once
// A booted level whose player has run to its spot: the fight is on, touches strike.
#include "game/fight/boss_entity.h"
#include "game/fight/fight_record.h"
#include "game/fight/player_entity.h"
#include "tests/game/line_test_support.h"
#include "uikit/groot.h"

namespace test {

class FightFixture : public LineFixture {
  protected:
    static game::LevelManager& lm() { return game::LevelManager::Instance(); }
    static game::PlayerEntity* player() { return game::PlayerEntity::Instance.Get(); }
    static game::BossEntity* boss() { return game::BossEntity::Instance.Get(); }
    static game::FightRecord& record() { return game::FightRecord::Get(); }

    // Boots on `level` and runs the player to its spot (1 s), so the fight switch is on.
    void StartFight(int level) {
        BootOn(level);
        ASSERT_TRUE(player());
        ASSERT_TRUE(boss());
        player()->MoveToIdelPos();
        RunSeconds(1.05f);
        ASSERT_TRUE(lm().mFightAction);
    }
    // Headless frames are 0.01 s of unscaled time.
    void RunSeconds(float s) { engine.RunFrames(int(s * 100.0f + 0.5f)); }
    // A finger tap in the middle of the screen, through the touch window.
    void Touch() {
        uikit::GRoot& root = uikit::GRoot::Get();
        float f = root.contentScaleFactor();
        TapAt({root.width() * f * 0.5f, root.height() * f * 0.5f});
    }
};

}  // namespace test
