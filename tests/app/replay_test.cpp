#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/prefs.h"
#include "tests/app/run_game.h"

namespace {

namespace fs = std::filesystem;

// A PNG read back: RGBA rows, top row first.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // The share of the pixels in `box` (x0, y0, x1, y1 in fractions of the picture, top-left
    // origin) whose every channel is within 40 of `colour`.
    float Share(glm::vec4 box, glm::ivec3 colour) const {
        int total = 0, matching = 0;
        for (int y = int(box.y * h); y < int(box.w * h); ++y)
            for (int x = int(box.x * w); x < int(box.z * w); ++x) {
                const unsigned char* p = &rgba[4 * (size_t(y) * w + x)];
                ++total;
                if (std::abs(p[0] - colour.r) <= 40 && std::abs(p[1] - colour.g) <= 40 &&
                    std::abs(p[2] - colour.b) <= 40)
                    ++matching;
            }
        return total ? float(matching) / float(total) : 0.0f;
    }
};

Picture ReadPng(const fs::path& path) {
    Picture pic;
    int comp = 0;
    stbi_uc* px = stbi_load(path.string().c_str(), &pic.w, &pic.h, &comp, 4);
    if (!px) return {};
    pic.rgba.assign(px, px + size_t(pic.w) * pic.h * 4);
    stbi_image_free(px);
    return pic;
}

// A part of the screen and the colour most of it shows.
struct Region {
    const char* what;
    glm::vec4 box;
    glm::ivec3 colour;
    float share;
};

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

// A replay past its bounds is refused at the line that passes them, read no further: an endless
// source (/dev/zero) ends at once, and a well-formed record padded past 64 KiB is named.
TEST_F(Replay, InputPastItsBoundsIsRefusedAtThatLine) {
    fs::path padded = dir / "padded.jsonl";
    std::ofstream(padded) << "{\"frame\":1,\"type\":\"down\",\"x\":1,\"y\":1}\n"
                          << "{\"frame\":2,\"type\":\"up\",\"x\":1,\"y\":1,\"pad\":\""
                          << std::string(70000, 'a') << "\"}\n";
    const std::pair<std::string, const char*> rows[] = {
        {"/dev/zero", "refused at line 1:"},
        {padded.string(), "refused at line 2:"},
    };
    for (const auto& [input, line] : rows) {
        GameOutput run = RunGameWithOutput("--headless --frames 5 --data-dir " +
                                           (dir / "data").string() + " --input " + input);
        EXPECT_EQ(run.code, 2) << input;
        EXPECT_NE(run.err.find(line), std::string::npos) << input << ": " << run.err;
    }
}

// The home bar in a real window (an offscreen GL context, no display needed), read back: level
// 1's layout (its back wall, the ball tube's gate) under the sky (the top of its gradient), the
// gem and money pills at the top, the start hint's dark strip and under it the three upgrade
// cards at the bottom with the wall showing between them and the pit under them.
TEST_F(Replay, WindowedScreenshotOfTheHomeBar) {
    fs::path png = dir / "home.png";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    int rc = RunGame("--frames 40 --screenshot " + png.string() + " --data-dir " + dir.string());
    if (rc != 0 && !fs::exists(png))
        GTEST_SKIP() << "no GL context could be had here (exit " << rc << ")";
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(fs::exists(png));
    const Picture pic = ReadPng(png);
    ASSERT_EQ(pic.w, 540);
    ASSERT_EQ(pic.h, 960);

    const glm::ivec3 sky{79, 143, 232}, wall{255, 255, 249}, pill{40, 52, 89}, gate{255, 193, 56},
        gold{255, 201, 60}, strip{14, 19, 48}, pit{65, 72, 89};
    const Region regions[] = {
        {"sky above the layout", {0.0f, 0.0f, 1.0f, 0.02f}, sky, 0.95f},
        {"gem pill, top left", {0.06f, 0.04f, 0.32f, 0.075f}, pill, 0.6f},
        {"money pill, top right", {0.6f, 0.04f, 0.85f, 0.075f}, pill, 0.4f},
        {"back wall of the layout", {0.38f, 0.3f, 0.8f, 0.37f}, wall, 0.95f},
        {"the gate under the ball tube", {0.06f, 0.29f, 0.3f, 0.297f}, gate, 0.8f},
        {"speed card", {0.035f, 0.775f, 0.32f, 0.96f}, pill, 0.5f},
        {"attack card", {0.36f, 0.775f, 0.64f, 0.96f}, pill, 0.5f},
        {"health card", {0.68f, 0.775f, 0.965f, 0.96f}, pill, 0.5f},
        {"speed card's icon and coin", {0.035f, 0.775f, 0.32f, 0.96f}, gold, 0.05f},
        {"attack card's icon and coin", {0.36f, 0.775f, 0.64f, 0.96f}, gold, 0.05f},
        {"health card's icon and coin", {0.68f, 0.775f, 0.965f, 0.96f}, gold, 0.05f},
        {"start hint's strip", {0.3f, 0.77f, 0.7f, 0.8f}, strip, 0.5f},
        {"pit below the cards", {0.0f, 0.97f, 1.0f, 1.0f}, pit, 0.95f},
    };
    for (const Region& r : regions) EXPECT_GE(pic.Share(r.box, r.colour), r.share) << r.what;
    // Between the cards the back wall shows, lit or in the shadow the boxes above throw on it
    // (a soft shadow edge may cross the gap).
    const glm::ivec3 shaded{189, 186, 183};
    for (glm::vec4 gap :
         {glm::vec4(0.33f, 0.86f, 0.345f, 0.9f), glm::vec4(0.655f, 0.86f, 0.67f, 0.9f)})
        EXPECT_GE(pic.Share(gap, wall) + pic.Share(gap, shaded), 0.85f) << "gap at x " << gap.x;
}

// --capture makes its folder and writes every frame as a numbered full-size picture; the last
// one is the frame --screenshot takes.
TEST_F(Replay, CaptureWritesANumberedPictureOfEveryFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    fs::path clip = dir / "clip" / "a";
    int rc = RunGame("--seed 2 --frames 30 --capture " + clip.string() + " --screenshot " +
                     (dir / "last.png").string() + " --data-dir " + (dir / "data").string());
    if (rc != 0 && !fs::exists(clip / "frame_000001.png"))
        GTEST_SKIP() << "no GL context could be had here (exit " << rc << ")";
    ASSERT_EQ(rc, 0);
    int files = 0;
    for (auto& e : fs::directory_iterator(clip)) files += e.path().extension() == ".png";
    EXPECT_EQ(files, 30);
    for (const char* name : {"frame_000001.png", "frame_000030.png"}) {
        Picture pic = ReadPng(clip / name);
        EXPECT_EQ(pic.w, 540) << name;
        EXPECT_EQ(pic.h, 960) << name;
    }
    EXPECT_FALSE(fs::exists(clip / "frame_000031.png"));
    EXPECT_EQ(ReadPng(clip / "frame_000030.png").rgba, ReadPng(dir / "last.png").rgba);
}

// A capture folder that cannot be made refuses the run before any frame.
TEST_F(Replay, CaptureIntoAFileIsRefused) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::ofstream(dir / "plain") << "x";
    int rc = RunGame("--frames 3 --capture " + (dir / "plain" / "sub").string() + " --data-dir " +
                     (dir / "data").string());
    EXPECT_EQ(rc, 2);
}

}  // namespace
