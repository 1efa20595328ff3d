// Level 1 of the game, headless at the fixed step:
//
//   BM_ResetLevelData   one assembly of the level (layout, 50 balls, gallery, fighters)
//   BM_BallPhase/N      from the kept reference stroke to the end of the 10 s timer, through
//                       the game (scripts, callbacks, tweens, the rope, the boxes), with the
//                       level's own 50 balls or 500 spawned the same way
//   BM_BallPhaseRaw/N   its raw twin (raw_twin.h): the same bodies, shapes, hinges and line
//                       copied out of the game's physics world once the stroke is kept, as
//                       many 0.02 s steps straight on Bullet, with the game's contact rules
//                       and its boxes taking the balls, but no rope and no scripts
//   BM_BallPhaseSpread/N       the ball phase with N balls let in over the first 5 s in waves
//                              of the level's own 50, one every 0.5 s, so they roll instead of
//                              piling: the stroke releases the first, the others are made
//                              before the timed part and wake on their turn
//   BM_BallPhaseSpreadRaw/N    its raw twin: the same bodies, each wave added to the raw
//                              world on its step
//
// Counters: balls that reached a box (`in_boxes`, game; `caught`, raw), fixed steps run
// (`steps`, game) and objects copied (`objects`, raw).
//
// Only the part each run times runs between the callgrind instrumentation marks, so
// `valgrind --tool=callgrind --instr-atstart=no` counts the instructions of exactly what is
// timed (scripts/bench); LINESWORD_BENCH_ITERATIONS sets the runs of the ball-phase rows (4).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "app/install_layers.h"
#include "bench/booted_game.h"
#include "bench/raw_twin.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/core/local_data.h"
#include "game/install.h"
#include "game/level/level_manager.h"
#include "game/pieces/box_entity.h"
#include "game/pieces/shpere_item.h"

namespace {

// The timed part of a run, the only one callgrind instruments.
template <class F>
void Measured(F&& timed) {
    CALLGRIND_START_INSTRUMENTATION;
    timed();
    CALLGRIND_STOP_INSTRUMENTATION;
}

int BallPhaseIterations() {
    const char* v = std::getenv("LINESWORD_BENCH_ITERATIONS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 4;
}

constexpr int kWave = 50;          // balls per wave: what the gate's patch holds
constexpr int kWaveFrames = 50;    // 0.5 s of 0.01 s frames between waves
constexpr int kWaveRawSteps = 25;  // the same in 0.02 s steps
// The fixed steps of 0.02 s the game runs from the kept stroke to the end of its 10 s timer
// (the game rows' `steps` counter): its raw twin runs as many.
constexpr int kBallPhaseSteps = 499;

// The game booted headless on level 1 with a fresh store, rebuilt with `balls` balls when that
// is not the level's own count.
struct Game : bench::BootedGame {
    explicit Game(int balls = 50) : BootedGame("level-bench") {
        game::LevelManager& lm = game::LevelManager::Instance();
        if (balls == lm.mParticleCount) return;
        lm.mParticleCount = balls;
        lm.ResetLevelData();
        engine->Frame(0.01);  // the old layout goes at the end of the frame
    }
    // Makes `n` more balls the way the level makes its own, asleep (inactive) until Release:
    // in waves of kWave after the level's first.
    std::vector<std::vector<engine::Handle<engine::GameObject>>> MakeWaves(int n) {
        std::vector<std::vector<engine::Handle<engine::GameObject>>> waves;
        game::LevelManager& lm = game::LevelManager::Instance();
        engine::Transform* start = lm.StartPos.Get();
        if (!start) return waves;
        for (int made = 0; made < n; ++made) {
            if (made % kWave == 0) waves.emplace_back();
            lm.CreateAItem(start->position(), 1);
            waves.back().emplace_back(start->GetChild(start->childCount() - 1)->gameObject());
        }
        return waves;
    }
    static void Sleep(const std::vector<engine::Handle<engine::GameObject>>& wave) {
        for (auto& h : wave)
            if (engine::GameObject* g = h.Get()) g->SetActive(false);
    }
    // What the gate does for the level's own balls: awake and pushed down at 3 m/s.
    static void Release(const std::vector<engine::Handle<engine::GameObject>>& wave) {
        for (auto& h : wave)
            if (engine::GameObject* g = h.Get()) {
                g->SetActive(true);
                if (auto* rb = g->GetComponent<engine::Rigidbody>())
                    rb->SetVelocity({0.0f, -3.0f, 0.0f});
            }
    }
    int InBoxes() {
        int n = 0;
        game::LevelManager& lm = game::LevelManager::Instance();
        for (auto* t : {lm.AttckTrans.Get(), lm.SpeedTrans.Get()})
            if (auto* b =
                    t ? t->gameObject()->GetComponentInChildren<game::BoxEntity>(true) : nullptr)
                n += b->caught;
        return n;
    }
};

void BM_ResetLevelData(benchmark::State& state) {
    engine::Log::SetLevel(spdlog::level::warn);
    Game g;
    for (auto _ : state) {
        game::LevelManager::Instance().ResetLevelData();
        state.PauseTiming();
        g.engine->Frame(0.01);  // the old layout goes at the end of the frame
        state.ResumeTiming();
    }
}

// One game row: level 1 rebuilt with `balls` balls the way it makes its own, and `extra` more
// made asleep in waves of kWave, one woken every kWaveFrames frames; the timed part plays from
// the kept stroke to the end of the ball phase.
void GameRow(benchmark::State& state, int balls, int extra) {
    engine::Log::SetLevel(spdlog::level::warn);
    int inBoxes = 0;
    uint64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Game>(balls);
        if (!g->DrawReferenceStroke()) state.SkipWithError("the reference stroke was not drawn");
        auto waves = g->MakeWaves(extra);
        for (auto& w : waves) Game::Sleep(w);
        const uint64_t step0 = engine::PhysicsWorld::Get().stepCount();
        state.ResumeTiming();
        Measured([&] {
            game::LevelManager& lm = game::LevelManager::Instance();
            for (int frame = 1; !lm.ballPhaseOver(); ++frame) {
                if (frame % kWaveFrames == 0 && size_t(frame / kWaveFrames) <= waves.size())
                    Game::Release(waves[size_t(frame / kWaveFrames) - 1]);
                g->engine->Frame(0.01);
            }
        });
        state.PauseTiming();
        inBoxes = g->InBoxes();
        steps = engine::PhysicsWorld::Get().stepCount() - step0;
        g.reset();
        state.ResumeTiming();
    }
    state.counters["in_boxes"] = inBoxes;
    state.counters["steps"] = double(steps);
}

void BM_BallPhase(benchmark::State& state) {
    GameRow(state, int(state.range(0)), 0);
}

// What the raw twin must know of the game's world besides Bullet's own data, read once before
// the timed part: the surfaces of each object's colliders (in compound child order), each
// body's depenetration cap, the boxes' colliders and the balls they take.
bench::TwinDescription Describe(btDynamicsWorld& world) {
    engine::PhysicsWorld& pw = engine::PhysicsWorld::Get();
    bench::TwinDescription d;
    const btCollisionObjectArray& arr = world.getCollisionObjectArray();
    for (int i = 0; i < arr.size(); ++i) {
        const btCollisionObject* o = arr[i];
        const btCollisionShape* shape = o->getCollisionShape();
        const int children = shape && shape->isCompound()
                                 ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes()
                                 : 1;
        bench::TwinObject t;
        for (int k = 0; k < children; ++k) {
            const engine::Collider* c = pw.ColliderOf(o, k);
            if (!c) {  // not one of ours: Bullet's values stand, as in the game
                t.surfaces.clear();
                break;
            }
            const engine::PhysicMaterial& m = c->material();
            t.surfaces.push_back(
                {m.friction, m.bounciness, int(m.frictionCombine), int(m.bounceCombine)});
        }
        const engine::Collider* first = pw.ColliderOf(o, 0);
        if (o->getUserIndex() == engine::PhysicsWorld::kBodyTag && first)
            if (engine::Rigidbody* rb = first->attachedRigidbody()) {
                t.maxDepenetration = rb->maxDepenetrationVelocity();
                engine::GameObject* g = rb->gameObject();
                t.ball = g->CompareTag("power") && g->GetComponent<game::ShpereItem>();
            }
        if (first && o->getUserIndex() == engine::PhysicsWorld::kObjectTag)
            t.catcher = first->gameObject()->GetComponent<game::BoxEntity>() != nullptr;
        d[o] = std::move(t);
    }
    return d;
}

// The game's world copied into the raw twin once the stroke is kept (and the transforms are
// in), with `heldBack` kept out until the twin's AddHeld.
std::unique_ptr<bench::RawTwin> TwinOfGame(
    const std::vector<const btCollisionObject*>& heldBack = {}) {
    engine::Physics::SyncTransforms();
    engine::PhysicsWorld& pw = engine::PhysicsWorld::Get();
    btDynamicsWorld& src = *pw.bulletWorld();
    return std::make_unique<bench::RawTwin>(src, Describe(src), pw.settings().contactOffset,
                                            heldBack);
}

// A game row's raw twin: the same balls (same seed, same calls), built in the game's world and
// copied out of it, the waves held back and added on their step.
void TwinRow(benchmark::State& state, int balls, int extra) {
    engine::Log::SetLevel(spdlog::level::warn);
    size_t bodies = 0;
    int caught = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Game>(balls);
        if (!g->DrawReferenceStroke()) state.SkipWithError("the reference stroke was not drawn");
        auto waves = g->MakeWaves(extra);
        std::vector<const btCollisionObject*> later;
        for (auto& w : waves)
            for (auto& h : w)
                if (auto* rb = h.Get() ? h.Get()->GetComponent<engine::Rigidbody>() : nullptr)
                    later.push_back(rb->bulletBody());
        auto raw = TwinOfGame(later);
        state.ResumeTiming();
        Measured([&] {
            for (int i = 0; i < kBallPhaseSteps; ++i) {
                if (i > 0 && i % kWaveRawSteps == 0 && size_t(i / kWaveRawSteps) <= waves.size()) {
                    const size_t k = size_t(i / kWaveRawSteps) - 1;
                    // Pushed down at 3 m/s as the gate pushes the level's own balls.
                    raw->AddHeld(k * kWave, (k + 1) * kWave, btVector3(0, -3, 0));
                }
                raw->Step(0.02f);
            }
        });
        state.PauseTiming();
        bodies = raw->objectCount();
        caught = raw->caught();
        raw.reset();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(bodies);
    state.counters["caught"] = caught;
}

void BM_BallPhaseRaw(benchmark::State& state) {
    TwinRow(state, int(state.range(0)), 0);
}

void BM_BallPhaseSpread(benchmark::State& state) {
    GameRow(state, kWave, int(state.range(0)) - kWave);
}

void BM_BallPhaseSpreadRaw(benchmark::State& state) {
    TwinRow(state, kWave, int(state.range(0)) - kWave);
}

}  // namespace

BENCHMARK(BM_ResetLevelData)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BallPhase)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BallPhaseIterations());
BENCHMARK(BM_BallPhaseRaw)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BallPhaseIterations());
BENCHMARK(BM_BallPhaseSpread)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BallPhaseIterations());
BENCHMARK(BM_BallPhaseSpreadRaw)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BallPhaseIterations());

BENCHMARK_MAIN();
