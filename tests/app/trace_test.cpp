#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/app/run_game.h"

namespace {

namespace fs = std::filesystem;

class Trace : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ls-trace-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string Read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    fs::path dir;
};

// The bot plays level 1 twice with one seed, from the home bar through the ball phase and the
// fight to its end (the next level is built after it): the traces are the same bytes, and every
// line starts with frame, t and event.
TEST_F(Trace, SameSeedAutoplayWritesTheSameTrace) {
    for (const char* run : {"a", "b"})
        ASSERT_EQ(RunGame("--headless --autoplay 1 --seed 7 --data-dir " + (dir / run).string() +
                          " --trace " + (dir / (std::string(run) + ".jsonl")).string()),
                  0);
    std::string a = Read(dir / "a.jsonl"), b = Read(dir / "b.jsonl");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    std::istringstream lines(a);
    std::string line;
    int built = 0, strokes = 0, fightStarts = 0, fightEnds = 0, hits = 0;
    std::map<std::string, int> caught, steps;
    while (std::getline(lines, line)) {
        auto j = nlohmann::ordered_json::parse(line);
        auto it = j.begin();
        ASSERT_EQ(it.key(), "frame");
        ASSERT_EQ((++it).key(), "t");
        ASSERT_EQ((++it).key(), "event");
        std::string e = j["event"];
        if (e == "level_built") {
            // The level played, then the one its outcome screen builds.
            if (++built == 1) {
                EXPECT_EQ(j["layout"], "Level_1");
            }
            EXPECT_EQ(j["balls"], 50);
        }
        if (e == "stroke") {
            ++strokes;
            EXPECT_EQ(j["hinges"], 2);
        }
        if (e == "ball_in_box") caught[j["box"]] = j["count"];
        if (e == "power_step") steps[j["box"]] = j["steps"];
        if (e == "fight_start") ++fightStarts;
        if (e == "hit") ++hits;
        if (e == "fight_end") ++fightEnds;
    }
    EXPECT_EQ(built, 2);
    EXPECT_EQ(strokes, 1);
    EXPECT_GE(caught["attack"] + caught["speed"], 20);
    // Every ten balls of a box are one step, five at most.
    for (const char* box : {"attack", "speed"})
        EXPECT_EQ(steps[box], std::min(caught[box] / 10, 5)) << box;
    // The whole level, the fight included, was compared.
    EXPECT_EQ(fightStarts, 1);
    EXPECT_GT(hits, 0);
    EXPECT_EQ(fightEnds, 1);
}

// A tap on the speed upgrade shows in the trace as a purchase with its grade and price.
TEST_F(Trace, APurchaseIsTraced) {
    fs::path input = dir / "tap.jsonl";
    std::ofstream(input) << "{\"frame\":60,\"type\":\"down\",\"x\":95,\"y\":130}\n"
                            "{\"frame\":62,\"type\":\"up\",\"x\":95,\"y\":130}\n";
    ASSERT_EQ(RunGame("--headless --seed 5 --frames 100 --data-dir " + (dir / "data").string() +
                      " --input " + input.string() + " --trace " + (dir / "t.jsonl").string()),
              0);
    std::string t = Read(dir / "t.jsonl");
    EXPECT_NE(t.find("\"event\":\"purchase\",\"kind\":\"speed\",\"grade\":2,\"price\":100}"),
              std::string::npos)
        << t;
}

// --open shows a window no flow opens on its own, once the home bar is up (its show animation
// ends before the line is written).
TEST_F(Trace, OpenShowsTheNamedWindow) {
    ASSERT_EQ(RunGame("--headless --seed 1 --frames 60 --open SetCom --data-dir " +
                      (dir / "data").string() + " --trace " + (dir / "t.jsonl").string()),
              0);
    std::string t = Read(dir / "t.jsonl");
    size_t home = t.find("\"event\":\"window\",\"name\":\"GameCom\",\"state\":\"shown\"");
    size_t set = t.find("\"event\":\"window\",\"name\":\"SetCom\",\"state\":\"shown\"");
    ASSERT_NE(set, std::string::npos) << t;
    EXPECT_LT(home, set) << t;
    EXPECT_EQ(t.find("\"name\":\"SetCom\",\"state\":\"hidden\""), std::string::npos) << t;
}

// The outcome screens opened for a look settle nothing: no victory, defeat or reward, and the
// next start is still on level 1.
TEST_F(Trace, OpenedOutcomeScreensSettleNothing) {
    for (std::string res : {"EndCom", "FailCom"}) {
        SCOPED_TRACE(res);
        const fs::path data = dir / res, trace = dir / (res + ".jsonl");
        ASSERT_EQ(RunGame("--headless --seed 1 --frames 200 --open " + res + " --data-dir " +
                          data.string() + " --trace " + trace.string()),
                  0);
        std::string t = Read(trace);
        EXPECT_NE(t.find("\"name\":\"" + res + "\",\"state\":\"shown\""), std::string::npos) << t;
        for (const char* event : {"victory", "defeat", "reward"})
            EXPECT_EQ(t.find(std::string("\"event\":\"") + event + "\""), std::string::npos) << t;
        ASSERT_EQ(RunGame("--headless --frames 5 --data-dir " + data.string() + " --trace " +
                          trace.string()),
                  0);
        EXPECT_NE(Read(trace).find("\"event\":\"level_built\",\"level\":1,"), std::string::npos);
    }
}

// A window run that takes pictures steps a fixed 1/100 s a frame like a headless one, so the
// bot plays the very same game in both and frame N shows the same moment on any machine.
TEST_F(Trace, APictureRunPlaysTheSameGameAsAHeadlessRun) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string common = " --seed 4 --autoplay 1 --frames 500";
    int rc = RunGame(common + " --screenshot " + (dir / "w.png").string() + " --data-dir " +
                     (dir / "w").string() + " --trace " + (dir / "w.jsonl").string());
    if (rc != 0 && !fs::exists(dir / "w.png"))
        GTEST_SKIP() << "no GL context could be had here (exit " << rc << ")";
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(RunGame("--headless" + common + " --data-dir " + (dir / "h").string() + " --trace " +
                      (dir / "h.jsonl").string()),
              0);
    std::string window = Read(dir / "w.jsonl");
    EXPECT_NE(window.find("\"event\":\"ball_in_box\""), std::string::npos);
    EXPECT_EQ(window, Read(dir / "h.jsonl"));
}

}  // namespace
