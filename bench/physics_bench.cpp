// The ball run: N spheres released over a tilted rail of 20 boxes, rolling into two trigger
// boxes at its foot, 500 fixed steps of 0.02 s (10 s of game time).
//
//   BM_BallRun/N           through the engine layer: components, frames, trigger callbacks
//   BM_BallRunRawBullet/N  the same scene written straight against Bullet
//
// Both use the same solver settings: 10 iterations, sleeping below 0.1 m/s and 0.1 rad/s,
// continuous detection on every ball (motion threshold = radius, swept sphere 0.9 radius),
// friction 0.6 on every contact, no restitution, no damping, and only moving objects get their
// broadphase boxes refreshed each step. Counters: balls that reached a box, and ms per run.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace {

// Both scenes take their layout from these constants through Rail(), Boxes() and BallStart(), so a
// change here moves the two together. The sleep limits and the step are shared as well, but the 10
// solver iterations are written out in each scene and must be kept equal by hand.
constexpr int kSteps = 500;
constexpr float kDt = 0.02f;
constexpr int kRailBoxes = 20;
constexpr float kRailLength = 1.0f, kRailThick = 0.1f, kRailWidth = 2.0f, kTiltDeg = 10.0f;
constexpr float kBallRadius = 0.2f;
constexpr float kFriction = 0.6f;
constexpr float kSleepLinear = 0.1f, kSleepAngular = 0.1f;
const engine::Vec3 kTop(0, 8, 0);

// Size holds full edge lengths: the engine scene passes it on whole, while RawScene halves it for
// Bullet.
struct Placement {
    engine::Vec3 position, size;
    float tiltDeg;  // about Z
};

// Unit vector down the slope, about (0.985, -0.174, 0) at 10 degrees. It is the X axis turned by
// -kTiltDeg about Z, which is why Rail() gives its boxes a negative tilt.
engine::Vec3 Down() {
    float t = glm::radians(kTiltDeg);
    return engine::Vec3(std::cos(t), -std::sin(t), 0);
}
engine::Vec3 Up() {
    float t = glm::radians(kTiltDeg);
    return engine::Vec3(std::sin(t), std::cos(t), 0);
}

// Boxes lie end to end, centred at 0.5, 1.5, ... 19.5 m down the slope and sunk by half their
// thickness, so that their top faces form one plane through kTop. BallStart() relies on that
// plane.
std::vector<Placement> Rail() {
    std::vector<Placement> out;
    for (int i = 0; i < kRailBoxes; ++i)
        out.push_back(
            {kTop + Down() * ((float(i) + 0.5f) * kRailLength) - Up() * (kRailThick * 0.5f),
             engine::Vec3(kRailLength, kRailThick, kRailWidth), -kTiltDeg});
    return out;
}

std::vector<Placement> Boxes() {
    // The end of the rail's surface, about (19.70, 4.53, 0). The two boxes meet at z = 0 and reach
    // 1.4 m to either side, wider than the rail's 1 m.
    engine::Vec3 foot = kTop + Down() * (kRailBoxes * kRailLength);
    // Where a ball leaving the foot at full speed comes down 1.5 m lower.
    return {{foot + engine::Vec3(3.0f, -1.5f, -0.7f), engine::Vec3(3, 1, 1.4f), 0},
            {foot + engine::Vec3(3.0f, -1.5f, 0.7f), engine::Vec3(3, 1, 1.4f), 0}};
}

// Three across the rail and ten along it (forty for big runs), then layer over layer.
engine::Vec3 BallStart(int i, int n) {
    const int cols = n <= 60 ? 10 : 40;
    // With n = 50, ball 37 gets column 7, row 0, layer 1: x = 3.65, surface 7.36, y = 8.11, z =
    // -0.42. Spacings of 0.45 and 0.42 exceed the 0.4 m diameter, so no two balls start in
    // contact. Forty columns end at x = 18.05, still over the rail.
    int col = i % cols, row = (i / cols) % 3, layer = i / (3 * cols);
    float x = 0.5f + float(col) * 0.45f;
    float surface = kTop.y - x * std::tan(glm::radians(kTiltDeg));
    return engine::Vec3(x, surface + 0.3f + float(layer) * 0.45f, float(row - 1) * 0.42f);
}

// ---- through the engine -------------------------------------------------------------------

class BoxCounter final : public engine::Script {
  public:
    ENGINE_COMPONENT(BoxCounter)
    int* count = nullptr;
    // Does nothing until EngineScene sets count, which points at the scene's own inBoxes. The tag
    // lets only balls count.
    void OnTriggerEnter(engine::Collider& other) override {
        if (count && other.gameObject()->CompareTag("power")) ++*count;
    }
};

struct EngineScene {
    engine::Engine engine;
    int inBoxes = 0;

    // Settings are changed and applied before the first body is made. Gravity, friction and
    // continuous detection are not set here and come from the engine layer, so a change to them
    // there needs the same change in RawScene.
    explicit EngineScene(int n) {
        engine::InstallPhysics();
        engine::PhysicsSettings& s = engine::PhysicsWorld::Get().settings();
        s.solverIterations = 10;
        s.sleepLinearVelocity = kSleepLinear;
        s.sleepAngularVelocity = kSleepAngular;
        engine::PhysicsWorld::Get().Apply();
        auto box = [](const Placement& p, bool trigger) {
            engine::GameObject* g = engine::GameObject::Create(trigger ? "box" : "rail");
            g->transform()->SetPosition(p.position);
            g->transform()->SetEulerAngles(engine::Vec3(0, 0, p.tiltDeg));
            auto* c = g->AddComponent<engine::BoxCollider>();
            c->SetSize(p.size);
            c->SetIsTrigger(trigger);
            return g;
        };
        for (const Placement& p : Rail()) box(p, false);
        for (const Placement& p : Boxes())
            box(p, true)->AddComponent<BoxCounter>()->count = &inBoxes;
        engine::GameObject* start = engine::GameObject::Create("StartPos");
        for (int i = 0; i < n; ++i) {
            engine::GameObject* b = engine::GameObject::Create("ball", start->transform());
            b->SetTag("power");
            b->transform()->SetPosition(BallStart(i, n));
            b->AddComponent<engine::SphereCollider>()->SetRadius(kBallRadius);
            auto* rb = b->AddComponent<engine::Rigidbody>();
            rb->SetAngularDrag(0);
        }
    }
    void Run() {
        for (int i = 0; i < kSteps; ++i) engine.Frame(kDt);
    }
};

// ---- raw Bullet ---------------------------------------------------------------------------

btVector3 Bt(engine::Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}

// Members are destroyed in reverse order: bodies go before the shapes they use, and the world
// before the solver, broadphase and dispatcher it points to.
struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape ballShape{kBallRadius};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> rail, balls;
    std::vector<std::unique_ptr<btCollisionObject>> boxes;
    std::vector<uint8_t> counted;  // bit k: ball reached box k
    int inBoxes = 0;

    explicit RawScene(int n) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Only active objects then get their bounds refreshed, so rail and boxes must have their
        // final transform before they are added.
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_numIterations = 10;
        // Bullet multiplies the two frictions: this gives 0.6 on every contact.
        const btScalar friction = std::sqrt(kFriction);
        auto place = [](const Placement& p) {
            btTransform t;
            t.setIdentity();
            t.setOrigin(Bt(p.position));
            t.setRotation(btQuaternion(btVector3(0, 0, 1), glm::radians(p.tiltDeg)));
            return t;
        };
        auto boxShape = [&](const Placement& p) {
            engine::Vec3 h = p.size * 0.5f;
            auto s = std::make_unique<btBoxShape>(Bt(h));
            // The margin shrinks with thin shapes: a rail box has a smallest half extent of 0.05
            // and gets 0.01, a trigger box has 0.5 and gets the 0.04 cap.
            s->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.2f));
            shapes.push_back(std::move(s));
            return shapes.back().get();
        };
        for (const Placement& p : Rail()) {
            // Mass 0 makes the body static. With no motion state, its pose comes from
            // m_startWorldTransform.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, boxShape(p));
            info.m_startWorldTransform = place(p);
            info.m_friction = friction;
            rail.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(rail.back().get());
        }
        for (const Placement& p : Boxes()) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(boxShape(p));
            o->setWorldTransform(place(p));
            // Without contact response balls pass through, yet Bullet still makes the manifolds
            // that CountEntries() reads.
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Boxes are numbered 1 and 2, balls -1, -2 and so on, so the sign tells them apart in
            // CountEntries().
            o->setUserIndex(1 + int(boxes.size()));
            world.addCollisionObject(o.get());
            // addRigidBody() puts static bodies to sleep by itself, addCollisionObject() does not.
            // Left active, the boxes would have their bounds refreshed every step.
            o->setActivationState(ISLAND_SLEEPING);
            boxes.push_back(std::move(o));
        }
        btVector3 inertia;
        ballShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < n; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ballShape, inertia);
            info.m_startWorldTransform.setIdentity();
            info.m_startWorldTransform.setOrigin(Bt(BallStart(i, n)));
            info.m_friction = friction;
            info.m_linearSleepingThreshold = kSleepLinear;
            info.m_angularSleepingThreshold = kSleepAngular;
            auto b = std::make_unique<btRigidBody>(info);
            // The sweep starts only when a ball moves more than its radius in one step: 0.2 m in
            // 0.02 s, or 10 m/s.
            b->setCcdMotionThreshold(kBallRadius);
            b->setCcdSweptSphereRadius(kBallRadius * 0.9f);
            b->setUserIndex(-(i + 1));
            world.addRigidBody(b.get());
            balls.push_back(std::move(b));
        }
        counted.assign(size_t(n), 0);
    }

    // What a plain Bullet user does to learn that a ball reached a box.
    void CountEntries() {
        // Manifolds describe the latest step only, so this has to run after every step or a ball
        // passing through could be missed.
        const int m = dispatcher.getNumManifolds();
        for (int i = 0; i < m; ++i) {
            btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
            int a = mf->getBody0()->getUserIndex(), b = mf->getBody1()->getUserIndex();
            // Either body may come first in a manifold. Indices (-5, 2) give box 2 and ball 4; a
            // rail contact has no positive index and is skipped.
            int box = a > 0 ? a : b > 0 ? b : 0;
            int ball = a < 0 ? -a - 1 : b < 0 ? -b - 1 : -1;
            if (!box || ball < 0) continue;
            bool overlap = false;
            // Bullet also keeps points that are close but still apart, with a positive distance;
            // these are not an entry.
            for (int k = 0; k < mf->getNumContacts() && !overlap; ++k)
                overlap = mf->getContactPoint(k).getDistance() <= 0;
            uint8_t bit = uint8_t(1u << (box - 1));
            // A ball counts once per box however long it stays, but one that touches both boxes
            // counts twice.
            if (overlap && !(counted[size_t(ball)] & bit)) {
                counted[size_t(ball)] |= bit;
                ++inBoxes;
            }
        }
    }

    void Run() {
        for (int i = 0; i < kSteps; ++i) {
            // Zero substeps makes Bullet take exactly one step of kDt, with no time carried over.
            world.stepSimulation(kDt, 0, kDt);
            CountEntries();
        }
    }

    // The bodies are destroyed before the world, so they must leave it first or it would hold
    // dangling pointers.
    ~RawScene() {
        for (auto& b : balls) world.removeRigidBody(b.get());
        for (auto& r : rail) world.removeRigidBody(r.get());
        for (auto& o : boxes) world.removeCollisionObject(o.get());
    }
};

// Scene needs a constructor taking the ball count, a Run() and an inBoxes. Each iteration builds a
// new scene, because a run leaves the balls at the foot.
template <class Scene>
void BallRun(benchmark::State& state) {
    const int n = int(state.range(0));
    int reached = 0;
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(n);
        state.ResumeTiming();
        // A second clock around Run() alone keeps the cost of pausing and resuming the timer out
        // of run_ms.
        auto t0 = std::chrono::steady_clock::now();
        scene->Run();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count();
        state.PauseTiming();
        // Read before the scene is freed; the counter reports the last iteration's value, while
        // run_ms is a mean over all of them.
        reached = scene->inBoxes;
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["in_boxes"] = reached;
    state.counters["run_ms"] = totalMs / double(state.iterations());
}

void BM_BallRun(benchmark::State& state) {
    BallRun<EngineScene>(state);
}
void BM_BallRunRawBullet(benchmark::State& state) {
    BallRun<RawScene>(state);
}

}  // namespace

// 50 balls start in 10 columns and two layers, 500 in 40 columns and five layers, so the two sizes
// differ in layout as well as in count.
BENCHMARK(BM_BallRun)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BallRunRawBullet)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
