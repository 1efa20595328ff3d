// Draw calls of real frames of level 1, drawn on a hidden 540x960 window (offscreen EGL unless
// SDL_VIDEODRIVER says otherwise; skipped with the reason when no GL context can be had):
//
//   BM_BallPhaseFrameDraws   a frame one second after the reference stroke: 50 balls rolling
//   BM_FightFrameDraws       a frame of the running fight, the bot tapping
//
// Counters: draw_calls (every GL draw of the last frame, UI and post effects included; goals: at
// most 60 in the ball phase, 80 in the fight), max_draw_calls over the measured frames,
// triangles, and ms per frame (llvmpipe renders on the CPU, so the time is only indicative).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "bench/booted_game.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "game/autoplay/strike_bot.h"

namespace {

// The booted game with a window attached; the window goes before the engine.
struct DrawnGame : bench::BootedGame {
    std::unique_ptr<engine::Window> window;
    bool ok = false;
    explicit DrawnGame(const char* name) : BootedGame(name) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowDesc d;
        d.width = engine::RenderService::kDefaultWidth;
        d.height = engine::RenderService::kDefaultHeight;
        d.hidden = true;
        d.vsync = false;
        d.highDpi = false;
        window = engine::Window::Open(d);
        if (!window || !engine::RenderService::Get().AttachWindow(*window)) return;
        glm::ivec2 px = window->drawableSize(), pt = window->size();
        engine::Input::Get().SetScreenMetrics({px.x, px.y, pt.x, pt.y});
        ok = true;
    }
    ~DrawnGame() {
        if (window) engine::RenderService::Get().DetachWindow();
        window.reset();
    }
};

// Runs frames under the benchmark loop and reports the draw counts.
template <class Tick>
void MeasureFrames(benchmark::State& state, DrawnGame& g, Tick tick) {
    int maxCalls = 0;
    for (auto _ : state) {
        g.engine->Frame(0.01);
        glFinish();
        tick();
        maxCalls = std::max(maxCalls, engine::RenderService::Get().lastFrameStats().drawCalls);
    }
    const engine::RenderStats& s = engine::RenderService::Get().lastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["max_draw_calls"] = maxCalls;
    state.counters["triangles"] = s.triangles;
}

void BM_BallPhaseFrameDraws(benchmark::State& state) {
    engine::Log::SetLevel(spdlog::level::warn);
    DrawnGame g("draw-bench-balls");
    if (!g.ok) {
        state.SkipWithError("no GL context (offscreen EGL unavailable); draw counts not measured");
        return;
    }
    if (!g.DrawReferenceStroke()) {
        state.SkipWithError("the reference stroke was not drawn");
        return;
    }
    for (int i = 0; i < 100; ++i) g.engine->Frame(0.01);  // the balls are rolling
    MeasureFrames(state, g, [] {});
}
BENCHMARK(BM_BallPhaseFrameDraws)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_FightFrameDraws(benchmark::State& state) {
    engine::Log::SetLevel(spdlog::level::warn);
    DrawnGame g("draw-bench-fight");
    if (!g.ok) {
        state.SkipWithError("no GL context (offscreen EGL unavailable); draw counts not measured");
        return;
    }
    g.StartEndlessFight();
    game::StrikeBot bot;
    MeasureFrames(state, g, [&] { bot.Tick(); });
}
BENCHMARK(BM_FightFrameDraws)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
