// The autoplay bot in the game's own process: one level played through the screens' buttons
// reports one result through its hook, whose counters agree with the stored level.
#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay.h"
#include "game/core/local_data.h"
#include "game/fight/boss_entity.h"
#include "game/fight/fight_record.h"
#include "game/fight/player_entity.h"
#include "game/ui/framework/window_manager.h"
#include "tests/game/game_fixture.h"

namespace {

class AutoplayBot : public test::GameFixture {};

TEST_F(AutoplayBot, ReportsEachLevelThroughItsHookAndStopsAfterTheLast) {
    Boot(1);
    app::Autoplay bot(2);
    std::vector<app::LevelResult> results;
    bot.onLevel = [&](const app::LevelResult& r) { results.push_back(r); };
    bool done = false;
    for (int i = 0; i < 2 * 12000 && !done; ++i) {
        engine.RunFrames(1);
        done = bot.Tick();
    }
    ASSERT_TRUE(done);
    ASSERT_EQ(results.size(), 2u);
    int level = 1;
    for (size_t i = 0; i < results.size(); ++i) {
        const app::LevelResult& r = results[i];
        EXPECT_EQ(r.level, level);
        EXPECT_EQ(r.played, int(i) + 1);
        EXPECT_EQ(r.wins + r.losses, r.played);
        level += r.won ? 1 : 0;
    }
    EXPECT_EQ(game::LocalData::Instance().Level(), level);
    EXPECT_TRUE(game::WindowManager::Instance().WndIsShowing("GameCom"));
}

// Far into the game a won fight takes hundreds of taps: a fight that outlasts the time the bot
// gives the rest of a level is still played to its end, not called a stall.
TEST_F(AutoplayBot, AFightLongerThanTheRestOfALevelIsNoStall) {
    Boot(1);
    app::Autoplay bot(1);
    int levels = 0;
    bot.onLevel = [&](const app::LevelResult&) { ++levels; };
    bool done = false, stretched = false;
    for (int i = 0; i < 40000 && !done; ++i) {
        engine.RunFrames(1);
        done = bot.Tick();
        game::BossEntity* boss = game::BossEntity::Instance.Get();
        game::PlayerEntity* player = game::PlayerEntity::Instance.Get();
        if (!stretched && game::FightRecord::Get().started && boss && player) {
            // About 150 s of striking at the bot's pace before the boss falls.
            boss->hp *= 40;
            player->hp = player->maxHp = 1e9f;
            stretched = true;
        }
    }
    ASSERT_TRUE(stretched);
    EXPECT_TRUE(done);
    EXPECT_FALSE(bot.failed());
    EXPECT_EQ(levels, 1);
}

// A fight is judged by its hits, not its length: one where neither side lands a hit for two
// minutes of game time has stalled, and the bot says so instead of waiting for ever.
TEST_F(AutoplayBot, AFightWithoutHitsStalls) {
    Boot(1);
    app::Autoplay bot(1);
    bool done = false, frozen = false;
    for (int i = 0; i < 20000 && !done; ++i) {
        engine.RunFrames(1);
        done = bot.Tick();
        game::BossEntity* boss = game::BossEntity::Instance.Get();
        game::PlayerEntity* player = game::PlayerEntity::Instance.Get();
        const game::FightRecord& fight = game::FightRecord::Get();
        if (!frozen && fight.started && boss && player) {
            boss->gameObject()->SetActive(false);
            player->gameObject()->SetActive(false);
            frozen = true;
        }
    }
    ASSERT_TRUE(frozen);
    EXPECT_FALSE(game::FightRecord::Get().ended);
    EXPECT_TRUE(done);
    EXPECT_TRUE(bot.failed());
}

TEST(AutoplayBudget, AMillionLevelsAskForAsManyFramesAsAnIntHolds) {
    EXPECT_EQ(app::Autoplay(1000000).frameBudget(), std::numeric_limits<int>::max());
    EXPECT_GT(app::Autoplay(2).frameBudget(), 2 * 12000);
}

}  // namespace
