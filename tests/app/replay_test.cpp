#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/prefs.h"
#include "tests/app/run_game.h"

namespace {

namespace fs = std::filesystem;

class Replay : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ls-replay-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// A player's tap on the speed upgrade (screen pixels of the default 540 x 960 window, origin
// bottom-left), replayed headless: the purchase is stored and is still there next start.
TEST_F(Replay, RecordedTapBuysAnUpgradeThatPersists) {
    fs::path input = dir / "tap.jsonl";
    std::ofstream(input) << "{\"frame\":60,\"type\":\"down\",\"x\":95,\"y\":130}\n"
                            "{\"frame\":62,\"type\":\"up\",\"x\":95,\"y\":130}\n";
    std::string common = "--headless --seed 5 --data-dir " + (dir / "data").string();
    ASSERT_EQ(RunGame(common + " --frames 100 --input " + input.string() + " --record-input " +
                      (dir / "rec.jsonl").string()),
              0);
    ASSERT_TRUE(engine::Prefs::Open((dir / "data").string()));
    EXPECT_EQ(engine::Prefs::GetInt("SpeedGrade", 1), 2);
    EXPECT_EQ(engine::Prefs::GetInt("Money", 1000), 900);
    engine::Prefs::Close();
    // What was recorded replays to the same purchase on a fresh store.
    ASSERT_EQ(RunGame("--headless --seed 5 --frames 100 --data-dir " + (dir / "again").string() +
                      " --input " + (dir / "rec.jsonl").string()),
              0);
    ASSERT_TRUE(engine::Prefs::Open((dir / "again").string()));
    EXPECT_EQ(engine::Prefs::GetInt("SpeedGrade", 1), 2);
    engine::Prefs::Close();
}

TEST_F(Replay, MalformedInputFileExitsWithCodeTwo) {
    fs::path input = dir / "bad.jsonl";
    std::ofstream(input) << "{\"frame\":1,\"type\":\"down\",\"x\":1,\"y\":1}\nnot json\n";
    EXPECT_EQ(
        RunGame("--headless --frames 5 --data-dir " + dir.string() + " --input " + input.string()),
        2);
}

// The home bar in a real window (an offscreen GL context, no display needed).
TEST_F(Replay, WindowedScreenshotOfTheHomeBar) {
    fs::path png = dir / "home.png";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    int rc = RunGame("--frames 40 --screenshot " + png.string() + " --data-dir " + dir.string());
    if (rc != 0 && !fs::exists(png))
        GTEST_SKIP() << "no GL context could be had here (exit " << rc << ")";
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(fs::exists(png));
    EXPECT_GT(fs::file_size(png), 10000u);  // a real picture, not a blank frame
}

}  // namespace
