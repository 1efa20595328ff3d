// Level 1 of the game, headless at the fixed step:
//
//   BM_ResetLevelData   one assembly of the level (layout, 50 balls, gallery, fighters)
//   BM_BallPhase/N      from the kept reference stroke to the end of the 10 s timer, through
//                       the game (scripts, callbacks, tweens, the rope, the boxes), with the
//                       level's own 50 balls or 500 spawned the same way
//   BM_BallPhaseRaw/N   the same bodies, shapes, hinges and line copied out of the game's
//                       physics world once the stroke is kept, stepped straight on Bullet
//                       (500 steps of 0.02 s; no rope, no scripts: balls are never removed)
//   BM_BallPhaseSpread/N       the ball phase with N balls let in over the first 5 s in waves
//                              of the level's own 50, one every 0.5 s, so they roll instead of
//                              piling: the stroke releases the first, the others are made
//                              before the timed part and wake on their turn
//   BM_BallPhaseSpreadRaw/N    its raw twin: the same bodies, each wave added to the plain
//                              Bullet world on its step
//
// Counters: ms per run and balls that reached a box (game) or bodies stepped (raw).
//
// Only the part each run times runs between the callgrind instrumentation marks, so
// `valgrind --tool=callgrind --instr-atstart=no` counts the instructions of exactly what is
// timed (scripts/bench); LINESWORD_BENCH_ITERATIONS sets the runs of the ball-phase rows (4).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <map>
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
#include "engine/core/core.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/autoplay/stroke_bot.h"
#include "game/core/local_data.h"
#include "game/install.h"
#include "game/level/level_manager.h"
#include "game/pieces/box_entity.h"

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
    // Plays the reference stroke through the touch window; the timer starts with it.
    bool Draw() {
        game::StrokeBot bot;
        for (int i = 0; i < 400 && !bot.drawn(); ++i) {
            engine->Frame(0.01);
            bot.Tick();
        }
        return bot.drawn();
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

void BM_BallPhase(benchmark::State& state) {
    engine::Log::SetLevel(spdlog::level::warn);
    int balls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Game>(int(state.range(0)));
        if (!g->Draw()) state.SkipWithError("the reference stroke was not drawn");
        state.ResumeTiming();
        Measured([&] {
            game::LevelManager& lm = game::LevelManager::Instance();
            while (!lm.ballPhaseOver()) g->engine->Frame(0.01);
        });
        state.PauseTiming();
        balls = g->InBoxes();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["in_boxes"] = balls;
}

// The game's rigid bodies, colliders and hinges, copied into a plain Bullet world.
struct RawCopy {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    // Bodies copied but kept out of the world until AddHeld, in the order they were named.
    struct Held {
        std::unique_ptr<btRigidBody> body;
        int group, mask;
    };
    std::vector<Held> held;
    // Shapes stay owned by the game's world, which outlives this copy. The bodies in `heldBack`
    // are copied into `held` instead of the world.
    explicit RawCopy(btDynamicsWorld& src,
                     const std::vector<const btCollisionObject*>& heldBack = {}) {
        world.setGravity(src.getGravity());
        world.getSolverInfo() = src.getSolverInfo();
        world.setForceUpdateAllAabbs(false);
        std::map<const btCollisionObject*, btRigidBody*> map;
        std::map<const btCollisionObject*, size_t> heldAt;
        for (size_t k = 0; k < heldBack.size(); ++k) heldAt[heldBack[k]] = k;
        held.resize(heldBack.size());
        auto& arr = src.getCollisionObjectArray();
        for (int i = 0; i < arr.size(); ++i) {
            btCollisionObject* o = arr[i];
            if (btSoftBody::upcast(o)) continue;
            int group = o->getBroadphaseHandle()->m_collisionFilterGroup;
            int mask = o->getBroadphaseHandle()->m_collisionFilterMask;
            std::unique_ptr<btCollisionObject> copy;
            if (const btRigidBody* rb = btRigidBody::upcast(o)) {
                btScalar mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
                btVector3 inv = rb->getInvInertiaDiagLocal();
                btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                                  inv.z() > 0 ? 1 / inv.z() : 0);
                btRigidBody::btRigidBodyConstructionInfo info(
                    mass, nullptr, const_cast<btCollisionShape*>(rb->getCollisionShape()), inertia);
                info.m_startWorldTransform = rb->getWorldTransform();
                info.m_friction = rb->getFriction();
                info.m_restitution = rb->getRestitution();
                info.m_linearDamping = rb->getLinearDamping();
                info.m_angularDamping = rb->getAngularDamping();
                info.m_linearSleepingThreshold = rb->getLinearSleepingThreshold();
                info.m_angularSleepingThreshold = rb->getAngularSleepingThreshold();
                auto body = std::make_unique<btRigidBody>(info);
                body->setCollisionFlags(rb->getCollisionFlags());
                body->setLinearFactor(rb->getLinearFactor());
                body->setAngularFactor(rb->getAngularFactor());
                body->setLinearVelocity(rb->getLinearVelocity());
                body->setAngularVelocity(rb->getAngularVelocity());
                body->setCcdMotionThreshold(rb->getCcdMotionThreshold());
                body->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
                body->setGravity(rb->getGravity());
                body->forceActivationState(rb->getActivationState());
                if (auto h = heldAt.find(o); h != heldAt.end()) {
                    held[h->second] = Held{std::move(body), group, mask};
                    continue;
                }
                world.addRigidBody(body.get(), group, mask);
                map[o] = body.get();
                copy = std::move(body);
            } else {
                copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
                copy->setWorldTransform(o->getWorldTransform());
                copy->setFriction(o->getFriction());
                copy->setRestitution(o->getRestitution());
                copy->setCollisionFlags(o->getCollisionFlags());
                world.addCollisionObject(copy.get(), group, mask);
            }
            objects.push_back(std::move(copy));
        }
        for (int i = 0; i < src.getNumConstraints(); ++i) {
            auto* h = dynamic_cast<btHingeConstraint*>(src.getConstraint(i));
            if (!h || !map.count(&h->getRigidBodyA())) continue;
            btRigidBody* a = map[&h->getRigidBodyA()];
            auto it = map.find(&h->getRigidBodyB());
            std::unique_ptr<btHingeConstraint> j;
            if (it != map.end())
                j = std::make_unique<btHingeConstraint>(*a, *it->second, h->getAFrame(),
                                                        h->getBFrame());
            else
                j = std::make_unique<btHingeConstraint>(*a, h->getAFrame());
            world.addConstraint(j.get(), true);
            joints.push_back(std::move(j));
        }
    }
    ~RawCopy() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    // Held bodies [from, to) join the world, pushed down at 3 m/s as the gate pushes balls.
    void AddHeld(size_t from, size_t to) {
        for (size_t k = from; k < to && k < held.size(); ++k) {
            Held& h = held[k];
            if (!h.body) continue;
            h.body->setLinearVelocity(btVector3(0, -3, 0) * h.body->getLinearFactor());
            world.addRigidBody(h.body.get(), h.group, h.mask);
            h.body->activate(true);
            objects.push_back(std::move(h.body));
        }
    }
};

void BM_BallPhaseRaw(benchmark::State& state) {
    engine::Log::SetLevel(spdlog::level::warn);
    size_t bodies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Game>(int(state.range(0)));
        if (!g->Draw()) state.SkipWithError("the reference stroke was not drawn");
        engine::Physics::SyncTransforms();
        auto raw = std::make_unique<RawCopy>(*engine::PhysicsWorld::Get().bulletWorld());
        bodies = raw->objects.size();
        state.ResumeTiming();
        Measured([&] {
            for (int i = 0; i < 500; ++i) raw->world.stepSimulation(0.02f, 0, 0.02f);
        });
        state.PauseTiming();
        raw.reset();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(bodies);
}

void BM_BallPhaseSpread(benchmark::State& state) {
    engine::Log::SetLevel(spdlog::level::warn);
    int balls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Game>();
        if (!g->Draw()) state.SkipWithError("the reference stroke was not drawn");
        auto waves = g->MakeWaves(int(state.range(0)) - kWave);
        for (auto& w : waves) Game::Sleep(w);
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
        balls = g->InBoxes();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["in_boxes"] = balls;
}

void BM_BallPhaseSpreadRaw(benchmark::State& state) {
    engine::Log::SetLevel(spdlog::level::warn);
    size_t bodies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Game>();
        if (!g->Draw()) state.SkipWithError("the reference stroke was not drawn");
        // The same balls as the game's waves (same seed, same calls), built in the game's
        // world and copied out of it held back.
        auto waves = g->MakeWaves(int(state.range(0)) - kWave);
        engine::Physics::SyncTransforms();
        std::vector<const btCollisionObject*> later;
        for (auto& w : waves)
            for (auto& h : w)
                if (auto* rb = h.Get() ? h.Get()->GetComponent<engine::Rigidbody>() : nullptr)
                    later.push_back(rb->bulletBody());
        auto raw = std::make_unique<RawCopy>(*engine::PhysicsWorld::Get().bulletWorld(), later);
        state.ResumeTiming();
        Measured([&] {
            for (int i = 0; i < 500; ++i) {
                if (i > 0 && i % kWaveRawSteps == 0) {
                    const size_t k = size_t(i / kWaveRawSteps) - 1;
                    raw->AddHeld(k * kWave, (k + 1) * kWave);
                }
                raw->world.stepSimulation(0.02f, 0, 0.02f);
            }
        });
        state.PauseTiming();
        bodies = raw->objects.size();
        raw.reset();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(bodies);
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
