// The autoplay run goes on through the fight: its trace has the fight's start with both sides'
// numbers, every hit, and one end, with the fields in their order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/run_game.h"

namespace {

namespace fs = std::filesystem;

// Takes ordered_json because it keeps keys in the order they were written. The plain json type
// sorts them by name, which would hide a change in field order.
std::vector<std::string> Keys(const nlohmann::ordered_json& j) {
    std::vector<std::string> k;
    for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
    return k;
}

TEST(FightTrace, AutoplayFightsToTheEndWithTheFightsEventsInOrder) {
    // The process id keeps parallel runs apart, and clearing the folder first stops an old store
    // or trace from affecting the result.
    fs::path dir = fs::temp_directory_path() / ("ls-fight-trace-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(RunGame("--headless --autoplay 1 --seed 3 --data-dir " + (dir / "d").string() +
                      " --trace " + (dir / "t.jsonl").string()),
              0);
    std::ifstream in(dir / "t.jsonl");
    std::string line;
    int starts = 0, ends = 0, hits = 0;
    // Running health of both sides, set from fight_start and lowered by each hit, so the trace is
    // checked against itself. Events not named below are skipped.
    double bossHp = -1, playerHp = -1;
    std::string winner;
    while (std::getline(in, line)) {
        auto j = nlohmann::ordered_json::parse(line);
        std::string e = j["event"];
        if (e == "fight_start") {
            ++starts;
            EXPECT_EQ(Keys(j), (std::vector<std::string>{
                                   "frame", "t", "event", "level", "attack_grade", "speed_grade",
                                   "hp_grade", "player_hp", "player_attack", "player_speed",
                                   "boss_hp", "boss_attack", "boss_speed"}));
            EXPECT_EQ(j["level"], 1);
            EXPECT_EQ(j["boss_hp"], 300.0);
            bossHp = j["boss_hp"];
            playerHp = j["player_hp"];
        }
        if (e == "hit") {
            ++hits;
            // A hit must come after the one start and before the end.
            EXPECT_EQ(starts, 1);
            EXPECT_EQ(ends, 0);
            EXPECT_EQ(Keys(j), (std::vector<std::string>{"frame", "t", "event", "attacker",
                                                         "damage", "hp_left"}));
            // The side that loses health is the attacker's opponent. The reference makes the
            // subtraction carry over to later hits.
            double& hp = j["attacker"] == "player" ? bossHp : playerHp;
            hp -= double(j["damage"]);
            // Health stops at zero: a hit of 50 on 30 left must be logged as 0, not -20.
            if (hp < 0) hp = 0;
            EXPECT_DOUBLE_EQ(double(j["hp_left"]), hp);
        }
        if (e == "fight_end") {
            ++ends;
            EXPECT_EQ(Keys(j), (std::vector<std::string>{"frame", "t", "event", "winner", "tile"}));
            winner = j["winner"];
            // A win by the player comes with a tile from 0 to 29; any other winner must come with
            // -1.
            if (winner == "player") {
                EXPECT_GE(int(j["tile"]), 0);
                EXPECT_LE(int(j["tile"]), 29);
            } else {
                EXPECT_EQ(j["tile"], -1);
            }
        }
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    // Without these totals, a trace lacking fight events would pass, since the checks above run
    // only when such a line turns up.
    EXPECT_GT(hits, 0);
    EXPECT_FALSE(winner.empty());
    fs::remove_all(dir);
}

}  // namespace
