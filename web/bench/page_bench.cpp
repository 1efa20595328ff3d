// The page's figures, beside the native benchmarks of the same work (bench/level_bench.cpp
// BM_BallPhase/50, bench/fight_bench.cpp BM_FightFrame): level 1 headless in the browser,
// timed with the page's clock. Prints one JSON line per figure; the browser test reads them.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/booted_game.h"
#include "game/autoplay/strike_bot.h"

namespace {

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// From the kept reference stroke to the end of the ball phase, as BM_BallPhase/50 times it.
double BallPhaseMs() {
    bench::BootedGame g("page-bench");
    if (!g.DrawReferenceStroke()) return -1;
    game::LevelManager& lm = game::LevelManager::Instance();
    auto t0 = Clock::now();
    while (!lm.ballPhaseOver()) g.engine->Frame(0.01);
    return MsSince(t0);
}

// Frames of a running fight, as BM_FightFrame times them: mean and 99th percentile.
void FightFrames(int frames, double& mean, double& p99) {
    bench::BootedGame g("page-bench-fight");
    g.StartEndlessFight();
    game::StrikeBot bot;
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        g.engine->Frame(0.01);
        bot.Tick();
        ms.push_back(MsSince(t0));
    }
    mean = 0;
    for (double v : ms) mean += v;
    mean /= double(ms.size());
    std::sort(ms.begin(), ms.end());
    p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
}

}  // namespace

int main() {
    engine::Log::SetLevel(spdlog::level::warn);
    // One run to warm the page's compiled code up, then the median of four, as natively.
    BallPhaseMs();
    std::vector<double> runs;
    for (int i = 0; i < 4; ++i) runs.push_back(BallPhaseMs());
    std::sort(runs.begin(), runs.end());
    std::printf(
        "{\"bench\":\"ball_phase_50\",\"median_ms\":%.2f,\"min_ms\":%.2f,\"max_ms\":%.2f}\n",
        (runs[1] + runs[2]) / 2, runs.front(), runs.back());
    double mean = 0, p99 = 0;
    FightFrames(3000, mean, p99);
    std::printf("{\"bench\":\"fight_frame\",\"mean_ms\":%.4f,\"p99_ms\":%.4f}\n", mean, p99);
    std::printf("{\"bench\":\"done\"}\n");
    return 0;
}
