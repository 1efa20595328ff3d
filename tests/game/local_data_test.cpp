/*
 * Checks the player's stored values through LocalData against a preference store made for each
 * test: defaults, persistence, clamping on read and saturating sums, plus the pass counter
 * GamesManager keeps by level. Where it matters, a test reads the raw key through Prefs as well as
 * the getter, which separates what is stored from what the game sees.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/core/games_manager.h"
#include "game/core/local_data.h"

using namespace game;

namespace {

// The engine is a member, so it exists before SetUp opens the store and outlives the Close in
// TearDown.
class PlayerData : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests of one run apart.
        dir = std::filesystem::temp_directory_path() /
              ("ls-localdata-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an aborted run under the same name would supply old values where
        // defaults are expected.
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(engine::Prefs::Open(dir.string()));
    }
    void TearDown() override {
        engine::Prefs::Close();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    engine::Engine engine;
};

TEST_F(PlayerData, FirstStartDefaults) {
    auto& d = LocalData::Instance();
    EXPECT_EQ(d.Level(), 1);
    EXPECT_EQ(d.Money(), 1000);
    EXPECT_EQ(d.Gem(), 0);
    EXPECT_EQ(d.AttGrade(), 1);
    EXPECT_EQ(d.SpeedGrade(), 1);
    EXPECT_EQ(d.HpGrade(), 1);
    EXPECT_EQ(d.MainPairGuideStepe(), 1);
    EXPECT_EQ(d.Virabe(), 0);
    EXPECT_EQ(d.VirabeLevel(), 1);
    EXPECT_EQ(d.PowerNum(), 5);
    EXPECT_EQ(d.TipProp(), 3);
    EXPECT_EQ(d.LevelResidueTime(), 0);
    EXPECT_EQ(d.PowerTimerCut(), "0");
    EXPECT_EQ(d.SkinId(), "1");
}

TEST_F(PlayerData, RoundTripThroughAReopenedStore) {
    auto& d = LocalData::Instance();
    d.SetMoney(1500);
    EXPECT_EQ(d.Money(), 1500);  // no cache: the same frame reads the write
    d.SetLevel(7);
    d.SetSkinId("3");
    // Reopening the same directory makes the later reads depend on what was persisted, not on what
    // the open store held.
    engine::Prefs::Close();
    ASSERT_TRUE(engine::Prefs::Open(dir.string()));
    EXPECT_EQ(d.Money(), 1500);
    EXPECT_EQ(d.Level(), 7);
    EXPECT_EQ(d.SkinId(), "3");
    EXPECT_EQ(engine::Prefs::GetString("PowerTimerCut", "unset"),
              "unset");  // strings stay unwritten
}

// Writes go straight to Prefs, past the setters. Both ends of the grade range are covered: 0 reads
// as 1, 50 stays 50 and 51 reads as 50.
TEST_F(PlayerData, TamperedValuesAreClampedOnReadWithoutRewriting) {
    struct Row {
        const char* key;
        int stored;
        int (LocalData::*get)();
        int expected;
    } rows[] = {
        {"Level", 0, &LocalData::Level, 1},
        {"Level", -40, &LocalData::Level, 1},
        {"AttGrade", 0, &LocalData::AttGrade, 1},
        {"AttGrade", 51, &LocalData::AttGrade, 50},
        {"SpeedGrade", -3, &LocalData::SpeedGrade, 1},
        {"HpGrade", 999, &LocalData::HpGrade, 50},
        {"Virabe", 7, &LocalData::Virabe, 1},
        {"Virabe", -1, &LocalData::Virabe, 1},
        {"Virabe", 1, &LocalData::Virabe, 1},
        {"Money", -20, &LocalData::Money, 0},
        {"Gem", -1, &LocalData::Gem, 0},
        {"MainPairGuideStepe", 0, &LocalData::MainPairGuideStepe, 1},
        {"HpGrade", 50, &LocalData::HpGrade, 50},
    };
    auto& d = LocalData::Instance();
    for (auto& r : rows) {
        engine::Prefs::SetInt(r.key, r.stored);
        EXPECT_EQ((d.*r.get)(), r.expected) << r.key << "=" << r.stored;
        // Read after the getter, so a getter that wrote its clamped value back would fail here.
        EXPECT_EQ(engine::Prefs::GetInt(r.key), r.stored) << "the stored value stays";
    }
}

TEST_F(PlayerData, CurrencyAdditionsSaturate) {
    auto& d = LocalData::Instance();
    // 2147483000 + 5000 is 4353 above the largest int, so the sum must stop at 2147483647.
    d.SetMoney(2147483000);
    d.AddMoney(5000);
    EXPECT_EQ(d.Money(), 2147483647);
    d.SetGem(10);
    d.AddGem(5);
    EXPECT_EQ(d.Gem(), 15);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(SaturatingAdd(-2147483647, -100), -2147483647 - 1);
}

TEST_F(PlayerData, PassTimesAlternatePastLevelTwo) {
    auto& g = GamesManager::Instance();
    LocalData::Instance().SetLevel(2);
    g.isPlayInitializeAds();
    EXPECT_EQ(g.mPassTimes, 2);
    LocalData::Instance().SetLevel(3);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        g.isPlayInitializeAds();
        seen.push_back(g.mPassTimes);
    }
    // The level 2 call left the counter at 2, so the first call at level 3 gives 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 2}));
}

}  // namespace
