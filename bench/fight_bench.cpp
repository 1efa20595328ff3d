// Level 1's fight, headless at the fixed step (CPU only):
//
//   BM_FightFrame   one frame of the fight: both fighters' animators and timers, the bot's
//                   taps about three times a second (blows, hits, the boss striking back),
//                   the HUD's bars and damage numbers
//
// Counters: p99_ms, the 99th percentile of the frame times (goal: at most 2 ms), and mean_ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/install_layers.h"
#include "bench/booted_game.h"
#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/autoplay/strike_bot.h"
#include "game/core/local_data.h"
#include "game/fight/boss_entity.h"
#include "game/fight/player_entity.h"
#include "game/install.h"
#include "game/level/level_manager.h"

namespace {

struct Fight : bench::BootedGame {
    Fight() : BootedGame("fight-bench") {
        if (game::PlayerEntity* p = game::PlayerEntity::Instance.Get()) p->MoveToIdelPos();
        for (int i = 0; i < 160; ++i) engine->Frame(0.01);  // the run and the HUD's opening
        // Both sides last for ever, so every frame is one of a running fight.
        if (auto* b = game::BossEntity::Instance.Get()) b->hp = 1e12;
        if (auto* p = game::PlayerEntity::Instance.Get()) p->hp = p->maxHp = 1e9f;
    }
};

void BM_FightFrame(benchmark::State& state) {
    Fight fight;
    game::StrikeBot bot;
    std::vector<double> ms;
    ms.reserve(1 << 16);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        fight.engine->Frame(0.01);
        bot.Tick();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    if (ms.empty()) return;
    double mean = 0;
    for (double v : ms) mean += v;
    mean /= double(ms.size());
    std::sort(ms.begin(), ms.end());
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    state.counters["mean_ms"] = mean;
    state.counters["taps"] = bot.taps();
    state.counters["fighting"] = game::LevelManager::Instance().mFightAction ? 1 : 0;
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
