// Cost of one fixed step with a drawn-line-sized rope touching a row of boxes.
//   BM_BoxesOnly       the engine step of the scene without a rope (the baseline to subtract)
//   BM_RopeOverBoxes   the same scene with a 60-particle rope resting across all 20 boxes,
//                      collisions on: rope cost per step = this minus BM_BoxesOnly (with the
//                      solver's default passes, and with one pass like the peer)
//   BM_BareBulletRope  peer: a bare 58-segment btSoftBody rope over 20 static boxes in a bare
//                      soft-rigid world, default soft-body settings
// Each runs 500 steps after the rope has settled.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/core.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "rope/rope.h"
#include "rope/rope_solver.h"

using namespace engine;

namespace {

constexpr int kBoxes = 20;
constexpr float kBoxWidth = 0.3f;  // the row spans 6 units; the rope 5.9
constexpr int kSteps = 500;

void MakeBoxes() {
    for (int i = 0; i < kBoxes; ++i) {
        auto* g = GameObject::Create("Box");
        g->transform()->SetPosition({-3.0f + kBoxWidth * (float(i) + 0.5f), -0.15f, 0});
        g->AddComponent<BoxCollider>()->SetSize({kBoxWidth * 0.9f, 0.3f, 1.0f});
    }
}

rope::Rope* MakeRope(int iterations) {
    auto* sg = GameObject::Create("Solver");
    sg->SetActive(false);
    auto* solver = sg->AddComponent<rope::RopeSolver>();
    solver->collisionConstraintParameters.enabled = true;
    solver->parameters.iterations = iterations;
    sg->SetActive(true);
    auto bp = std::make_shared<rope::RopeBlueprint>();
    for (float x : {0.0f, 5.9f})
        bp->path.AddControlPoint({x, 0, 0}, {}, {}, {0, 1, 0}, 9, 0.1f, 1, rope::kFilterDefault,
                                 {1, 1, 1, 1}, "p");
    bp->path.FlushEvents();
    auto* rg = GameObject::Create("Rope", sg->transform());
    rg->transform()->SetPosition({-2.95f, 0.12f, 0});
    auto* r = rg->AddComponent<rope::Rope>();
    r->SetBlueprint(bp);
    return r;
}

void BM_BoxesOnly(benchmark::State& state) {
    Engine e;
    MakeBoxes();
    for (int i = 0; i < 100; ++i) e.Frame(0.02);
    for (auto _ : state) e.Frame(0.02);
    state.counters["steps"] = double(PhysicsWorld::Get().stepCount());
}
BENCHMARK(BM_BoxesOnly)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void BM_RopeOverBoxes(benchmark::State& state) {
    Engine e;
    MakeBoxes();
    rope::Rope* r = MakeRope(int(state.range(0)));
    for (int i = 0; i < 100; ++i) e.Frame(0.02);
    for (auto _ : state) e.Frame(0.02);
    state.counters["particles"] = double(r->activeParticleCount());
    // Still on the boxes after the run: the cost measured is that of a resting contact.
    float minY = 1e9f;
    for (int i = 0; i < r->activeParticleCount(); ++i)
        minY = std::min(minY, r->solver()->GetParticlePosition(r->solverIndices()[size_t(i)]).y);
    state.counters["lowest_y"] = double(minY);
}
// The solver's default of 20 constraint passes, and 1 pass as the bare peer uses.
BENCHMARK(BM_RopeOverBoxes)
    ->Arg(rope::SolverParameters{}.iterations)
    ->Arg(1)
    ->ArgName("passes")
    ->Iterations(kSteps)
    ->Unit(benchmark::kMicrosecond);

void BM_BareBulletRope(benchmark::State& state) {
    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getWorldInfo().m_gravity = btVector3(0, -9.81f, 0);
    btBoxShape shape(btVector3(kBoxWidth * 0.45f, 0.15f, 0.5f));
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(-3.0f + kBoxWidth * (float(i) + 0.5f), -0.15f, 0));
        states.push_back(std::make_unique<btDefaultMotionState>(t));
        boxes.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, states.back().get(), &shape)));
        world.addRigidBody(boxes.back().get());
    }
    btSoftBody* rope = btSoftBodyHelpers::CreateRope(
        world.getWorldInfo(), btVector3(-2.95f, 0.12f, 0), btVector3(2.95f, 0.12f, 0), 57, 0);
    rope->getCollisionShape()->setMargin(0.1f);
    world.addSoftBody(rope);
    for (int i = 0; i < 100; ++i) world.stepSimulation(0.02f, 0, 0.02f);
    for (auto _ : state) {
        world.stepSimulation(0.02f, 0, 0.02f);
        world.getWorldInfo().m_sparsesdf.GarbageCollect();
    }
    state.counters["particles"] = double(rope->m_nodes.size());
    world.removeSoftBody(rope);
    delete rope;
    for (auto& b : boxes) world.removeRigidBody(b.get());
}
BENCHMARK(BM_BareBulletRope)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
