// Engine core costs: the frame loop's per-script Update cost, the tween pass, Instantiate of a
// 50-object template, and (when the preference store is built) one SetInt + Save.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

class Spinner : public Script {
  public:
    ENGINE_COMPONENT(Spinner)
    float angle = 0;
    void Update() override { angle += 90.0f * Time::deltaTime(); }
};

void BM_FrameLoop(benchmark::State& state) {
    Engine e;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("o")->AddComponent<Spinner>();
    e.Frame(0.01);
    for (auto _ : state) e.Frame(0.01);
    state.counters["ns_per_object"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1000);

// A timer that starts the next one when it fires, like a chained sequence.
void Rearm() {
    Tweens::Delay(0.1f, Rearm);
}

// One frame's tween pass over n tweens: nine in ten run long, one in ten is a 0.1 s timer
// that ends and is replaced, as the game's pops and delays are.
void BM_TweenFrame(benchmark::State& state) {
    Engine e;
    const int n = int(state.range(0));
    float sink = 0;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0)
            Tweens::Delay(0.01f * float(i / 10 % 10 + 1), Rearm);
        else
            Tweens::To(0.f, 1.f, 1e6f).OnUpdate([&sink](float v) { sink += v; });
    }
    e.Frame(0.01);
    for (auto _ : state) e.Frame(0.01);
    benchmark::DoNotOptimize(sink);
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenFrame)->Arg(1000);

void BM_Instantiate50(benchmark::State& state) {
    Engine e;
    GameObject* tmpl = GameObject::Create("tmpl");
    tmpl->SetActive(false);
    Transform* parent = tmpl->transform();
    for (int i = 1; i < 50; ++i) {
        GameObject* g = GameObject::Create("part", i % 5 == 0 ? tmpl->transform() : parent);
        g->AddComponent<Spinner>();
        parent = g->transform();
        if (i % 5 == 0) parent = tmpl->transform();
    }
    for (auto _ : state) {
        GameObject* copy = Instantiate(tmpl);
        benchmark::DoNotOptimize(copy);
        DestroyImmediate(copy);
    }
}
BENCHMARK(BM_Instantiate50);

}  // namespace

#ifdef LINESWORD_HAVE_PREFS
#include "bench/core_prefs_bench.inc"
#endif

BENCHMARK_MAIN();
