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

// The bot plays level 1 twice with one seed: the traces are the same bytes, and every line
// starts with frame, t and event.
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
    int built = 0, strokes = 0;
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
    }
    EXPECT_EQ(built, 2);
    EXPECT_EQ(strokes, 1);
    EXPECT_GE(caught["attack"] + caught["speed"], 20);
    // Every ten balls of a box are one step, five at most.
    for (const char* box : {"attack", "speed"})
        EXPECT_EQ(steps[box], std::min(caught[box] / 10, 5)) << box;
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

}  // namespace
