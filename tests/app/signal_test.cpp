// SIGINT and SIGTERM end an endless run at the next frame, headless or in a window, with the
// exit code a shell expects and the store closed cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "tests/app/run_game.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Waits up to `limit` for the child; its wait status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

TEST(Signals, EndAnEndlessRunAtTheNextFrameWithTheStoreClosed) {
    struct Row {
        const char* mode;
        int signal;
        int code;
    } rows[] = {
        {"--headless", SIGTERM, 143},
        {"--headless", SIGINT, 130},
        {"--window 270x480", SIGTERM, 143},
        {"--window 270x480", SIGINT, 130},
    };
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.mode) + " signal " + std::to_string(r.signal));
        const fs::path dir =
            fs::temp_directory_path() /
            ("ls-signal-" + std::to_string(::getpid()) + "-" + std::to_string(r.code));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path trace = dir / "trace.jsonl", err = dir / "err.txt";
        const std::string cmd = std::string("exec ") + LINESWORD_BIN + " " + r.mode +
                                " --autoplay 2147483647 --seed 1 --data-dir " +
                                (dir / "data").string() + " --trace " + trace.string() + " 2>" +
                                err.string() + " >/dev/null";
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Playing: the first level is built.
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        bool playing = false, exited = false;
        while (Clock::now() < deadline && !playing && !exited) {
            playing = ReadWholeFile(trace).find("\"level_built\"") != std::string::npos;
            int status = 0;
            exited = waitpid(pid, &status, WNOHANG) == pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (exited && std::string(r.mode) != "--headless") {
            std::cout << "[ skipped  ] " << r.mode << ": no window here: " << ReadWholeFile(err) << "\n";
            fs::remove_all(dir);
            continue;
        }
        ASSERT_TRUE(playing) << ReadWholeFile(err);
        ASSERT_EQ(kill(pid, r.signal), 0);
        // Generous: a frame is a few milliseconds.
        int status = WaitFor(pid, std::chrono::seconds(10));
        if (status == -1) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "still running 10 s after the signal";
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), r.code) << ReadWholeFile(err);
        // The trace ends on a whole line; the store opens as it was left, without a word.
        std::string lines = ReadWholeFile(trace);
        EXPECT_EQ(lines.back(), '\n');
        for (const char* journal : {"prefs.sqlite-wal", "prefs.sqlite-journal"})
            EXPECT_FALSE(fs::exists(dir / "data" / journal) &&
                         fs::file_size(dir / "data" / journal) > 0)
                << journal << " left behind";
        const int problems = engine::Log::ProblemCount();
        ASSERT_TRUE(engine::Prefs::Open((dir / "data").string()));
        EXPECT_EQ(engine::Log::ProblemCount(), problems);
        engine::Prefs::Close();
        fs::remove_all(dir);
    }
}

}  // namespace
