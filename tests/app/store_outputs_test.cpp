// The game's outputs never land on the preference store: an output option naming the store or
// one of its journal files, however spelt, refuses the run before anything is opened; an output
// whose writes fail ends the run as a failure with one line naming the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/prefs/prefs.h"
#include "tests/app/run_game.h"

namespace {

namespace fs = std::filesystem;

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class StoreOutputs : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ls-outputs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data" / "sub");
        ASSERT_TRUE(engine::Prefs::Open((dir / "data").string()));
        engine::Prefs::SetInt("Level", 33);
        engine::Prefs::SetInt("Money", 77777);
        engine::Prefs::Save();
        engine::Prefs::Close();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(StoreOutputs, AnOutputNamingTheStoreOrItsJournalsIsRefused) {
    const fs::path data = dir / "data";
    // Links to the store's files, one of them dangling (a write through it makes the -wal).
    fs::create_symlink(data / "prefs.sqlite", dir / "link.sqlite");
    fs::create_symlink(data / "prefs.sqlite-wal", dir / "link-wal");
    fs::create_directory_symlink(data, dir / "data-link");
    fs::create_hard_link(data / "prefs.sqlite", dir / "hard.sqlite");
    const std::string spellings[] = {
        (data / "prefs.sqlite").string(),
        (data / "prefs.sqlite-wal").string(),
        data.string() + "//./prefs.sqlite-shm",
        (data / "sub" / ".." / "prefs.sqlite-journal").string(),
        (dir / "link.sqlite").string(),
        (dir / "link-wal").string(),
        (dir / "data-link" / "prefs.sqlite").string(),
        (dir / "hard.sqlite").string(),
    };
    const std::string before = ReadWholeFile(data / "prefs.sqlite");
    ASSERT_FALSE(before.empty());
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // One check serves every output: each spelling is tried under one of them in turn, so
    // every output and every spelling is seen.
    const char* options[] = {"--log", "--trace", "--record-input", "--screenshot", "--capture"};
    for (size_t i = 0; i < std::size(spellings) + 2; ++i) {
        const std::string option = options[i % std::size(options)];
        const std::string& path = spellings[i % std::size(spellings)];
        const std::string mode = option == "--screenshot" || option == "--capture"
                                     ? "--frames 1"
                                     : "--headless --frames 1";
        GameOutput run =
            RunGameWithOutput(mode + " --data-dir " + data.string() + " " + option + " " + path);
        EXPECT_EQ(run.code, 2) << option << " " << path << ": " << run.err;
        EXPECT_EQ(Count(run.err, "\n"), 1) << option << " " << path << ": " << run.err;
        EXPECT_NE(run.err.find(option), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadWholeFile(data / "prefs.sqlite"), before);
    for (const char* journal : {"prefs.sqlite-wal", "prefs.sqlite-shm", "prefs.sqlite-journal"})
        EXPECT_FALSE(fs::exists(data / journal)) << journal;
    ASSERT_TRUE(engine::Prefs::Open(data.string()));
    EXPECT_EQ(engine::Prefs::GetInt("Level", 1), 33);
    EXPECT_EQ(engine::Prefs::GetInt("Money", 1000), 77777);
    engine::Prefs::Close();
}

// The default store is guarded too: an output into it is refused without --data-dir.
TEST_F(StoreOutputs, TheDefaultStoreIsGuardedToo) {
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    fs::create_directories(dir / "linesword");
    GameOutput run = RunGameWithOutput("--headless --frames 1 --log " +
                                       (dir / "linesword" / "prefs.sqlite").string());
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_FALSE(fs::exists(dir / "linesword" / "prefs.sqlite"));
}

// A full disk (/dev/full) under each output ends the run with exit code 1 and one line naming
// the file; nothing claims it was written.
TEST_F(StoreOutputs, AFailedWriteEndsTheRunWithOneLine) {
    fs::path taps = dir / "taps.jsonl";
    std::ofstream(taps) << "{\"frame\":5,\"type\":\"down\",\"x\":10,\"y\":10}\n"
                           "{\"frame\":7,\"type\":\"up\",\"x\":10,\"y\":10}\n";
    const std::string common = "--seed 1 --data-dir " + (dir / "data").string();
    struct Row {
        const char* what;
        std::string args;
        bool needsWindow;
    } rows[] = {
        {"log", "--headless --frames 200 --log /dev/full", false},
        {"trace", "--headless --autoplay 1 --frames 200 --trace /dev/full", false},
        {"record", "--headless --frames 200 --input " + taps.string() + " --record-input /dev/full",
         false},
        {"screenshot", "--frames 5 --screenshot /dev/full", true},
    };
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (const Row& r : rows) {
        GameOutput run = RunGameWithOutput(common + " " + r.args);
        if (r.needsWindow && run.err.find("no window could be opened") != std::string::npos) {
            std::cout << "[ skipped  ] " << r.what << ": no GL context here\n";
            continue;
        }
        EXPECT_EQ(run.code, 1) << r.what << ": " << run.err;
        EXPECT_EQ(Count(run.err, "/dev/full"), 1) << r.what << ": " << run.err;
        EXPECT_EQ(Count(run.err, "wrote"), 0) << r.what << ": " << run.err;
        // Ended at the next frame, not after the frames asked for.
        if (!r.needsWindow) {
            EXPECT_EQ(Count(run.err, "ran 200 frames"), 0) << r.what << ": " << run.err;
        }
    }
}

}  // namespace
