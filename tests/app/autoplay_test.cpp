// The unattended bot over several levels: a win moves the stored level on, a defeat keeps it,
// and what the outcome screens and the home bar paid or charged is what the store holds when
// the store is opened again after the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs/prefs.h"
#include "tests/app/run_game.h"

namespace {

namespace fs = std::filesystem;

struct Outcomes {
    int startLevel;
    int wins = 0, losses = 0, rewards = 0, purchases = 0;
    int money = 1000, gems = 0;  // the store's defaults, moved by each traced payment
    int level = 0;               // what the outcomes make of the start level
    bool orderOk = true;         // each outcome is for the level then stored
};

class Autoplay : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ls-autoplay-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays three levels from `startLevel` and folds the trace into what the store should hold.
    Outcomes Play(const std::string& name, int startLevel) {
        fs::path data = dir / name;
        if (startLevel != 1) {
            EXPECT_TRUE(engine::Prefs::Open(data.string()));
            engine::Prefs::SetInt("Level", startLevel);
            engine::Prefs::Close();
        }
        fs::path trace = dir / (name + ".jsonl");
        EXPECT_EQ(RunGame("--headless --autoplay 3 --seed 1 --data-dir " + data.string() +
                          " --trace " + trace.string()),
                  0);
        Outcomes r{startLevel};
        r.level = startLevel;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            const std::string e = j["event"];
            if (e == "victory" || e == "defeat") {
                r.orderOk = r.orderOk && j["level"] == r.level;
                r.money += int(j["money"]);
                if (e == "victory") {
                    ++r.wins;
                    ++r.level;
                } else {
                    ++r.losses;
                }
            } else if (e == "reward") {
                ++r.rewards;
                r.gems += int(j["gems"]);
                EXPECT_EQ(j["kind"], r.rewards % 2 == 1 ? "plain" : "multiplied");
            } else if (e == "purchase") {
                ++r.purchases;
                r.money -= int(j["price"]);
            }
        }
        return r;
    }
    // Opens the run's store again and reads an integer.
    int Stored(const std::string& name, const char* key, int def) {
        EXPECT_TRUE(engine::Prefs::Open((dir / name).string()));
        int v = engine::Prefs::GetInt(key, def);
        engine::Prefs::Close();
        return v;
    }
    // Three outcomes, each for the level then stored, and the store holds what they paid.
    void Check(const std::string& name, const Outcomes& r) {
        EXPECT_EQ(r.wins + r.losses, 3);
        EXPECT_TRUE(r.orderOk);
        EXPECT_EQ(r.rewards, r.wins);
        EXPECT_GE(r.purchases, 1);
        EXPECT_EQ(Stored(name, "Level", 1), r.startLevel + r.wins);
        EXPECT_EQ(Stored(name, "Money", 1000), r.money);
        EXPECT_EQ(Stored(name, "Gem", 0), r.gems);
    }
    fs::path dir;
};

// A fresh game wins its way on; a game far ahead of its fighter's grades loses and stays.
TEST_F(Autoplay, ThreeLevelsFromAFreshGameMoveTheLevelOnAndStoreWhatWasPaid) {
    Outcomes r = Play("fresh", 1);
    EXPECT_GE(r.wins, 1);
    Check("fresh", r);
}

TEST_F(Autoplay, ThreeLevelsFarAheadKeepTheLevelOnLossesAndStoreWhatWasPaid) {
    // Level 40: with the short blows a fighter of grade 1 or 2 still wins its way past 30.
    Outcomes r = Play("far", 40);
    EXPECT_GE(r.losses, 1);
    Check("far", r);
}

}  // namespace

namespace {

// Into a pipe the bot's progress is a plain line per level and one summary, beside the log.
TEST_F(Autoplay, ProgressIsALinePerLevelAndASummaryOnStderr) {
    GameOutput r =
        RunGameWithOutput("--headless --autoplay 2 --seed 1 --log-level off --data-dir " +
                          (dir / "progress").string());
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("level 1 of 2 done"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("level 2 of 2 done"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("2 levels of 2 played"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos);
}

}  // namespace
