// Level 1 of the game, headless at the fixed step:
//
//   BM_ResetLevelData   one assembly of the level (layout, 50 balls, gallery, fighters)
//   BM_BallPhase/N      from the kept reference stroke to the end of the 10 s timer, through
//                       the game (scripts, callbacks, tweens, the rope, the boxes), with the
//                       level's own 50 balls or 500 spawned the same way
//   BM_BallPhaseRaw/N   the same bodies, shapes, hinges and line copied out of the game's
//                       physics world once the stroke is kept, stepped straight on Bullet
//                       (500 steps of 0.02 s; no rope, no scripts: balls are never removed)
//
// Counters: ms per run and balls that reached a box (game) or bodies stepped (raw).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "app/install_layers.h"
#include "bench/booted_game.h"
#include "engine/core/core.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/autoplay/stroke_bot.h"
#include "game/core/local_data.h"
#include "game/install.h"
#include "game/level/level_manager.h"
#include "game/pieces/box_entity.h"

namespace {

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
        game::LevelManager& lm = game::LevelManager::Instance();
        while (!lm.ballPhaseOver()) g->engine->Frame(0.01);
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
    // Shapes stay owned by the game's world, which outlives this copy.
    explicit RawCopy(btDynamicsWorld& src) {
        world.setGravity(src.getGravity());
        world.getSolverInfo() = src.getSolverInfo();
        world.setForceUpdateAllAabbs(false);
        std::map<const btCollisionObject*, btRigidBody*> map;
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
        for (int i = 0; i < 500; ++i) raw->world.stepSimulation(0.02f, 0, 0.02f);
        state.PauseTiming();
        raw.reset();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(bodies);
}

}  // namespace

BENCHMARK(BM_ResetLevelData)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BallPhase)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_BallPhaseRaw)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(4);

BENCHMARK_MAIN();
