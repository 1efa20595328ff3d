#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/app/run_game.h"

namespace {

int RunCli(const std::string& args) {
    // Never touch the real player's store.
    static const std::string dir = "/tmp/linesword-cli-test-" + std::to_string(::getpid());
    return RunGame("--data-dir " + dir + " " + args);
}

TEST(Cli, ExitCodes) {
    struct Row {
        const char* args;
        int code;
    } rows[] = {
        {"--headless --frames 5 --seed 3", 0},
        {"--help", 0},
        {"--no-such-option", 2},
        {"--headless --frames -1", 2},
        {"--headless --frames many", 2},
        {"--headless --window 10x10", 2},
        {"--headless --time-scale 0", 2},
    };
    for (auto& r : rows) EXPECT_EQ(RunCli(r.args), r.code) << r.args;
}

}  // namespace
