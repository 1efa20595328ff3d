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

#include <filesystem>
#include <nlohmann/json.hpp>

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

// Reads what a running game adds to its trace until a line holds `needle`; that line, or empty
// when the game ended first or `seconds` passed. Polled tightly: the moment matters.
std::string WaitForLine(GameProcess& game, const fs::path& trace, const std::string& needle,
                        double seconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::microseconds(int64_t(seconds * 1e6));
    std::ifstream in;
    std::string pending;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!in.is_open()) in.open(trace, std::ios::binary);
        if (in.is_open()) {
            char buf[4096];
            in.clear();
            while (in.read(buf, sizeof buf) || in.gcount() > 0) {
                pending.append(buf, size_t(in.gcount()));
                for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                    std::string line = pending.substr(0, nl);
                    pending.erase(0, nl + 1);
                    if (line.find(needle) != std::string::npos) return line;
                }
            }
        }
        if (!game.Running()) return {};
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return {};
}

// A kill right after a win's trace line, before its gem reward was taken: the next start offers
// that reward again before the home bar and pays it, and the start after pays it no more.
TEST(KillTest, AWinsRewardSurvivesAKillRightAfterItsVictoryLine) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data", output = dir.path() / "output.txt";
    auto start = [&](GameProcess& game, const std::vector<std::string>& extra,
                     const fs::path& trace) {
        std::vector<std::string> args{"--headless", "--data-dir", data.string(), "--trace",
                                      trace.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return game.Start(LINESWORD_BIN, args, output.string());
    };
    // The reward is taken some 80 frames after the victory line: a kill can come too late,
    // so a few games are tried.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        fs::remove_all(data);
        const fs::path won = dir.path() / ("won" + std::to_string(attempt) + ".jsonl");
        GameProcess game;
        ASSERT_TRUE(start(game, {"--autoplay", "1", "--seed", std::to_string(attempt)}, won));
        ASSERT_FALSE(WaitForLine(game, won, "\"event\":\"victory\"", 120).empty())
            << "no victory:\n"
            << Tail(Text(output), 20);
        ASSERT_TRUE(game.Kill()) << "the game ended by itself right after its victory";
        StoreReading killed = ReadStoredProgress(data, dir.path() / "check");
        ASSERT_TRUE(killed.problems.empty()) << killed.problems[0];
        if (killed.progress.owed == 0) {
            // Too late, unless the reward was lost: then it is neither owed nor paid.
            ASSERT_GT(killed.progress.gem, 0) << "the win's gem reward is neither owed nor paid";
            std::cout << "attempt " << attempt << ": killed after the reward was paid\n";
            continue;
        }
        EXPECT_EQ(killed.progress.level, 2);
        EXPECT_EQ(killed.progress.owed, 1);
        EXPECT_EQ(killed.progress.gem, 0);

        // The next start: the reward is offered before the home bar; killed once it is paid.
        const fs::path again = dir.path() / "again.jsonl";
        GameProcess second;
        ASSERT_TRUE(start(second, {"--autoplay", "1", "--seed", "7"}, again));
        const std::string reward = WaitForLine(second, again, "\"event\":\"reward\"", 120);
        ASSERT_FALSE(reward.empty()) << Tail(Text(output), 20);
        second.Kill();
        const std::string before = Text(again).substr(0, Text(again).find(reward));
        EXPECT_EQ(before.find("\"name\":\"GameCom\",\"state\":\"shown\""), std::string::npos)
            << "the home bar came before the reward:\n"
            << before;
        EXPECT_EQ(before.find("\"event\":\"victory\""), std::string::npos) << before;
        const int gems = nlohmann::json::parse(reward).value("gems", 0);
        EXPECT_GE(gems, 100);
        StoreReading paid = ReadStoredProgress(data, dir.path() / "check");
        ASSERT_TRUE(paid.problems.empty()) << paid.problems[0];
        EXPECT_EQ(paid.progress.gem, gems);
        EXPECT_EQ(paid.progress.owed, 0);
        EXPECT_EQ(paid.progress.level, 2);

        // And the start after that goes to the home bar: paid once.
        const fs::path third = dir.path() / "third.jsonl";
        GameProcess last;
        ASSERT_TRUE(start(last, {"--frames", "200"}, third));
        last.Wait();
        EXPECT_EQ(last.exitCode(), 0) << Tail(Text(output), 20);
        const std::string t = Text(third);
        EXPECT_EQ(t.find("\"event\":\"reward\""), std::string::npos) << t;
        EXPECT_EQ(t.find("\"name\":\"EndCom\""), std::string::npos) << t;
        EXPECT_EQ(ReadStoredProgress(data, dir.path() / "check").progress.gem, gems);
        return;
    }
    FAIL() << "no kill landed between a victory and its reward in 5 games";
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
