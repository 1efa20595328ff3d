// The autoplay bot in the game's own process: one level played through the screens' buttons
// reports one result through its hook, whose counters agree with the stored level.
#include <vector>

#include "app/autoplay.h"
#include "game/core/local_data.h"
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

}  // namespace
