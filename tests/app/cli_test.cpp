#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

int RunGame(const std::string& args) {
    // Never touch the real player's store.
    static const std::string dir = "/tmp/linesword-cli-test-" + std::to_string(::getpid());
    std::string cmd =
        std::string(LINESWORD_BIN) + " --data-dir " + dir + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    for (auto& r : rows) EXPECT_EQ(RunGame(r.args), r.code) << r.args;
}

}  // namespace
