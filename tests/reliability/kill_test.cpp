// The game killed without warning at random moments, again and again, on one data folder:
// after every kill the store opens as it was left, nothing goes backwards, and each purchase
// is either wholly stored or not at all. LINESWORD_KILL_RUNS (default 10), LINESWORD_KILL_SEED
// (default 1) and LINESWORD_KILL_MAX_MS (the latest kill after a start, default 3000) set the
// run; scripts/kill_test runs it long.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "game_process.h"
#include "progress_check.h"
#include "tests/prefs/temp_dir.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (*end || n < 0 || n > 1000000) {
        std::cerr << name << "=" << v << " is not a count; using " << fallback << "\n";
        return fallback;
    }
    return int(n);
}

std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The store's complaints in a run's log: a restart after a kill must open it without any.
std::vector<std::string> StoreComplaints(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);)
        if (l.find("[warning] prefs:") != std::string::npos ||
            l.find("[error] prefs:") != std::string::npos ||
            l.find("no preference store") != std::string::npos)
            out.push_back(l);
    return out;
}

std::string Tail(const std::string& text, size_t lines) {
    size_t at = text.size();
    for (size_t n = 0; n <= lines && at > 0; ++n) at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

struct Tally {
    int killed = 0, exited = 0, purchases = 0, victories = 0;
    std::string endings;  // why each run that was not killed ended
};

// The last line of a run's log that tells what ended it.
std::string LastWord(const std::string& log) {
    size_t at = log.rfind("autoplay:");
    if (at == std::string::npos) at = log.rfind("linesword:");
    if (at == std::string::npos) return "(no log)";
    return log.substr(at, log.find('\n', at) - at);
}

TEST(KillTest, ProgressSurvivesRandomKills) {
    const int runs = EnvInt("LINESWORD_KILL_RUNS", 10);
    const uint32_t seed = uint32_t(EnvInt("LINESWORD_KILL_SEED", 1));
    const int maxMs = std::max(1, EnvInt("LINESWORD_KILL_MAX_MS", 3000));
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path trace = dir.path() / "trace.jsonl";
    const fs::path output = dir.path() / "output.txt";
    // The schedule from our own generator, so one seed gives the same starts and kill times.
    std::mt19937 rng(seed);
    Progress last;
    const Progress first = last;
    Tally tally;
    for (int run = 0; run < runs; ++run) {
        const uint32_t gameSeed = rng() % 1000000;
        const int killAfterMs = int(rng() % uint32_t(maxMs));
        const std::string where = "run " + std::to_string(run + 1) + " (game seed " +
                                  std::to_string(gameSeed) + ", killed after " +
                                  std::to_string(killAfterMs) + " ms)";
        for (const fs::path& p : {trace, output}) fs::remove(p);
        GameProcess game;
        ASSERT_TRUE(
            game.Start(LINESWORD_BIN,
                       {"--headless", "--autoplay", "10000", "--seed", std::to_string(gameSeed),
                        "--data-dir", data.string(), "--trace", trace.string()},
                       output.string()))
            << game.error();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs);
        while (game.Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (game.Kill()) {
            ++tally.killed;
        } else {
            ++tally.exited;
            tally.endings += "  " + where + " ended by itself: " + LastWord(Text(output)) + "\n";
            EXPECT_EQ(game.exitCode(), 0)
                << where << " ended by itself, signal " << game.signal() << ":\n"
                << Tail(Text(output), 30);
        }

        // The restart opened the store the previous kill left. Its log is read from stderr,
        // which is unbuffered: a log file's buffer dies with the process.
        std::string logText = Text(output);
        std::vector<std::string> faults = StoreComplaints(logText);
        StoreReading stored = ReadStoredProgress(data, dir.path() / "check");
        faults.insert(faults.end(), stored.problems.begin(), stored.problems.end());
        RunSteps steps = ReadTrace(trace);
        if (stored.problems.empty()) {
            std::vector<std::string> step = CheckStep(last, stored.progress, steps);
            faults.insert(faults.end(), step.begin(), step.end());
        }
        tally.victories += steps.victories;
        for (const auto& bought : steps.purchases) tally.purchases += int(bought.size());
        if (!faults.empty()) {
            std::string all;
            for (const std::string& f : faults) all += "  " + f + "\n";
            ADD_FAILURE() << where << ":\n" << all << "log tail:\n" << Tail(logText, 20);
            break;
        }
        last = stored.progress;
    }

    // A last start on what the final kill left exits cleanly, the store opened without a word.
    fs::remove(output);
    GameProcess game;
    ASSERT_TRUE(game.Start(LINESWORD_BIN,
                           {"--headless", "--frames", "30", "--data-dir", data.string()},
                           output.string()));
    game.Wait();
    const std::string lastLog = Text(output);
    EXPECT_EQ(game.exitCode(), 0) << Tail(lastLog, 30);
    EXPECT_TRUE(StoreComplaints(lastLog).empty()) << lastLog;
    EXPECT_NE(lastLog.find("prefs: store"), std::string::npos) << lastLog;

    std::cout << "kill test: " << runs << " runs, seed " << seed << ": " << tally.killed
              << " killed, " << tally.exited << " ended by themselves; level " << first.level
              << " -> " << last.level << ", money " << first.money << " -> " << last.money
              << ", gems " << first.gem << " -> " << last.gem << ", grades " << last.grades[0]
              << "/" << last.grades[1] << "/" << last.grades[2] << "; " << tally.victories
              << " victories and " << tally.purchases << " purchases traced\n"
              << tally.endings;
    RecordProperty("killed", tally.killed);
    RecordProperty("level", last.level);
}

}  // namespace
}  // namespace reliability
