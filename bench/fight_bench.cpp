// Level 1's fight, headless at the fixed step (CPU only):
//
//   BM_FightFrame   one frame of the fight: both fighters' animators and timers, the bot's
//                   taps about three times a second (blows, hits, the boss striking back),
//                   the HUD's bars and damage numbers
//
// Counters: p99_ms, the 99th percentile of the frame times (goal: at most 2 ms), and mean_ms.
//
//   BM_FightPace/R  how the fight answers a finger tapping R times a second: five fights of 60 s
//   (seeds 1 to 5) of level 1's
//                   fight with every grade 1 (both sides' health raised so it lasts), the boss
//                   striking back on its own timer. Counters: taps, hits (the player's landed
//                   hits, a double strike counts twice), hits_per_tap, longest_gap_s (the
//                   longest stretch without a landed hit) and gap_goal_s (the cool-down plus
//                   the "hit" clip: the longest a stretch should be).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/install_layers.h"
#include "bench/booted_game.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/autoplay/fight_pace.h"
#include "game/autoplay/strike_bot.h"
#include "game/core/local_data.h"
#include "game/fight/player_entity.h"
#include "game/install.h"
#include "game/level/level_manager.h"

namespace {

struct Fight : bench::BootedGame {
    Fight() : BootedGame("fight-bench") { StartEndlessFight(); }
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

// The length of one pass of the player's animator state `name`.
float ClipSeconds(const char* name) {
    game::PlayerEntity* p = game::PlayerEntity::Instance.Get();
    engine::Animator* a = p ? p->ani.Get() : nullptr;
    if (!a) return 0;
    a->Play(name);
    float len = a->GetCurrentAnimatorStateInfo(0).length;
    a->Play(p->curAnimState);
    return len;
}

void BM_FightPace(benchmark::State& state) {
    const float rate = float(state.range(0));
    int taps = 0, hits = 0;
    double longest = 0;
    float gapGoal = 0;
    for (auto _ : state) {
        // A few seeds: which blows chain is a roll of the dice, and one fight's luck would
        // move the figure by a tenth.
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            Fight fight;
            engine::Random::InitState(seed);
            game::StrikeBot bot(rate);
            game::FightPace pace;
            if (game::PlayerEntity* p = game::PlayerEntity::Instance.Get())
                gapGoal = p->speed + ClipSeconds(game::PlayerEntity::Player_Hit);
            for (int i = 0; i < 6000; ++i) {
                fight.engine->Frame(0.01);
                bot.Tick();
                pace.Sample(bot.taps(), engine::Time::unscaledTime());
            }
            taps += pace.taps;
            hits += pace.hits;
            longest = std::max(longest, pace.longestGap);
        }
    }
    state.counters["taps"] = taps;
    state.counters["hits"] = hits;
    state.counters["hits_per_tap"] = taps ? double(hits) / taps : 0;
    state.counters["longest_gap_s"] = longest;
    state.counters["gap_goal_s"] = gapGoal;
}
BENCHMARK(BM_FightPace)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
