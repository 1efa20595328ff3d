// Bodies moving under gravity, contacts, freeze flags, compounds, sleeping and transform sync.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "physics_test_util.h"

using namespace ptest;
using engine::CollisionDetectionMode;
using engine::Rigidbody;
namespace RC = engine::RigidbodyConstraints;

// The expected numbers here and below rest on a step of 0.02 s. Velocity grows by the same amount
// each step, 50 * 0.02 * 9.81 = 9.81, so it gets a tight tolerance. Position adds up the growing
// velocities: 9.81 * 0.0004 * (1 + 2 + ... + 50) = 5.00 m, about 0.1 m more than the exact fall,
// hence the wider 0.15.
TEST(Dynamics, DefaultGravityAndFreeFall) {
    Env env;
    EXPECT_EQ(engine::Physics::gravity(), Vec3(0.0f, -9.81f, 0.0f));
    GameObject* ball = Ball("ball", Vec3(0, 10, 0));
    env.Step(50);  // one second
    // Semi-implicit Euler at 0.02 s lands a little below the exact 4.905 m.
    EXPECT_NEAR(ball->transform()->position().y, 10.0f - 4.905f, 0.15f);
    EXPECT_NEAR(Body(ball)->velocity().y, -9.81f, 1e-3f);
}

TEST(Dynamics, GravityIsSettable) {
    Env env;
    engine::Physics::SetGravity(Vec3(0, 0, 0));
    GameObject* ball = Ball("ball", Vec3(0, 10, 0));
    env.Step(10);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 10.0f);
    // The ball already exists, so the new gravity must reach bodies made earlier: 50 steps * 0.02
    // s * 2 = 2 m/s.
    engine::Physics::SetGravity(Vec3(2, 0, 0));
    env.Step(50);
    EXPECT_NEAR(Body(ball)->velocity().x, 2.0f, 1e-3f);
}

TEST(Dynamics, BallRestsOnGround) {
    Env env;
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* ball = Ball("ball", Vec3(0, 2, 0), 0.25f);
    // The 1.75 m drop takes about 0.6 s; the rest of the three seconds is for settling.
    env.Step(150);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.02f);
    EXPECT_NEAR(glm::length(Body(ball)->velocity()), 0.0f, 0.05f);
}

// A small ball falling fast onto a plank thinner than its own travel per step.
struct CcdCase {
    CollisionDetectionMode mode;
    bool staysAbove;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in messages, so
// it must stay in the same namespace as CcdCase.
void PrintTo(const CcdCase& c, std::ostream* os) {
    *os << (c.mode == CollisionDetectionMode::Continuous ? "Continuous" : "Discrete")
        << (c.staysAbove ? " stays above" : " passes through");
}
class ContinuousDetection : public ::testing::TestWithParam<CcdCase> {};

TEST_P(ContinuousDetection, FastBallAndThinPlank) {
    Env env;
    StaticBox("plank", Vec3(0, 0, 0), Vec3(4, 0.02f, 4));
    GameObject* ball = Ball("ball", Vec3(0, 3, 0), 0.05f);
    Body(ball)->SetCollisionDetectionMode(GetParam().mode);
    // The window is the plank's 0.02 plus the ball's diameter of 0.1. From y = 3 the steps end
    // near 1.8, 0.6 and -0.6, so no step ends with the ball touching the plank and only a swept
    // test can catch it.
    Body(ball)->SetVelocity(Vec3(0, -60, 0));  // 1.2 m per step against a 0.12 m window
    env.Step(20);
    const float y = ball->transform()->position().y;
    if (GetParam().staysAbove) {
        EXPECT_GT(y, 0.0f);
        // The upper bound also rejects a ball that was stopped but thrown back up; at rest its
        // centre is near 0.06.
        EXPECT_LT(y, 0.2f);
    } else {
        EXPECT_LT(y, 0.0f);  // without it the ball passes through: the test means something
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ContinuousDetection,
                         ::testing::Values(CcdCase{CollisionDetectionMode::Continuous, true},
                                           CcdCase{CollisionDetectionMode::Discrete, false}));

TEST(Dynamics, BallRollingDownRampLandsWherePredicted) {
    Env env;
    const float deg = 20.0f, theta = glm::radians(deg);
    const float length = 4.0f, thick = 0.2f, r = 0.2f;
    // Ramp top surface passes through (0, 3) and falls towards +x.
    const Vec3 dir(std::cos(theta), -std::sin(theta), 0);
    // The surface normal, at right angles to dir: the dot product is cos * sin - sin * cos = 0.
    const Vec3 up(std::sin(theta), std::cos(theta), 0);
    const Vec3 top(0, 3, 0);
    // A box is placed by its centre, so go half the length down the slope and half the thickness
    // under the surface. The turn of -deg about z lowers the +x end to match dir.
    StaticBox("ramp", top + dir * (length * 0.5f) - up * (thick * 0.5f), Vec3(length, thick, 1),
              Vec3(0, 0, -deg));
    GameObject* floor = StaticBox("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 4));
    std::vector<std::string>& log = env.log;
    auto* rec = floor->AddComponent<Recorder>();
    rec->log = &log;
    // The centre sits one radius off the surface and 0.3 m down the slope, which leaves 3.7 m to
    // roll. The prediction below uses the same 0.3, so change both together.
    GameObject* ball = Ball("ball", top + up * r + dir * 0.3f, r);
    // The prediction has no spin damping, so the body must have none either.
    Body(ball)->SetAngularDrag(0);
    Vec3 landing(0);
    // The recorder sits on the floor, so touching the ramp doesn't count. A zero vector means "not
    // landed yet", and only the first contact is kept; a real landing has y near r and can't be
    // mistaken for it.
    rec->react = [&](Recorder&, const std::string& e, GameObject*) {
        if (e == "CollisionEnter" && landing == Vec3(0)) landing = ball->transform()->position();
    };
    // Stops at the landing, or gives up after 250 steps (5 s), which the ASSERT then reports.
    for (int i = 0; i < 250 && landing == Vec3(0); ++i) env.Step();
    ASSERT_NE(landing, Vec3(0));

    // Rolling without slipping: a = 5/7 g sin(theta) along the slope over the rest of the ramp,
    // then a parabola from the top edge down to the floor (ball centre at height r).
    const float g = 9.81f;
    // A solid sphere has inertia 2/5 m r^2, so rolling gives g sin(theta) / (1 + 2/5). At 20
    // degrees a is about 2.40, and over 3.7 m v reaches about 4.21 m/s.
    const float a = 5.0f / 7.0f * g * std::sin(theta);
    const float v = std::sqrt(2.0f * a * (length - 0.3f));
    const Vec3 edge = top + dir * length + up * r;
    const float vx = v * std::cos(theta), vy = -v * std::sin(theta);
    const float h = edge.y - r;
    // The positive root of h + vy * t - g * t^2 / 2 = 0, with vy negative because the ball leaves
    // the edge going down. With h about 1.62 m, t is about 0.45 s.
    const float t = (vy + std::sqrt(vy * vy + 2 * g * h)) / g;
    const float predictedX = edge.x + vx * t;
    const float flight = predictedX - edge.x;
    // The tolerance is a tenth of the flight alone, not of the whole x: the flight is about 1.77
    // m, so the landing may be off by about 0.18 m around x = 5.59.
    EXPECT_NEAR(landing.x, predictedX, 0.1f * flight) << "predicted " << predictedX;
    EXPECT_NEAR(landing.y, r, 0.1f);
}

TEST(Dynamics, FreezeFlagsKeepBodyOnItsPlane) {
    Env env;
    // A slope that would push the box towards -z and tip it about x.
    StaticBox("slope", Vec3(0, 0, 0), Vec3(6, 0.5f, 6), Vec3(25, 0, 0));
    GameObject* box = GameObject::Create("box");
    box->transform()->SetPosition(Vec3(0.3f, 2.0f, 0.7f));
    box->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.5f, 0.5f, 0.5f));
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetConstraints(RC::FreezePositionZ | RC::FreezeRotationX | RC::FreezeRotationY);
    // The three flags are separate bits, 8 + 16 + 32, which leaves x, y and turning about z free.
    EXPECT_EQ(rb->constraints(), 56);
    rb->SetVelocity(Vec3(0.5f, 0, 3.0f));  // the z part is dropped
    for (int i = 0; i < 100; ++i) {
        env.Step();
        // Compared exactly and after each step, so the slightest drift fails at the step where it
        // begins.
        ASSERT_EQ(box->transform()->position().z, 0.7f) << "step " << i;
    }
    Vec3 e = box->transform()->eulerAngles();
    // Euler angles wrap, so a tiny negative turn reads as nearly 360; the smaller of e and 360 - e
    // is the real distance from zero.
    EXPECT_NEAR(std::min(e.x, 360 - e.x), 0.0f, 1e-3f);
    EXPECT_NEAR(std::min(e.y, 360 - e.y), 0.0f, 1e-3f);
    EXPECT_EQ(rb->velocity().z, 0.0f);
    EXPECT_LT(box->transform()->position().y, 1.9f);  // it did fall and land
}

TEST(Dynamics, FreezePositionAllHoldsBodyStill) {
    Env env;
    GameObject* ball = Ball("ball", Vec3(1, 5, 2));
    // Gravity stays on, so the exact comparison below also shows that no fall leaks through the
    // freeze.
    Body(ball)->SetConstraints(RC::FreezePosition);
    env.Step(30);
    EXPECT_EQ(ball->transform()->position(), Vec3(1, 5, 2));
}

TEST(Dynamics, CompoundOfThreeChildBoxesCollidesAsOneBody) {
    Env env;
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject* root = GameObject::Create("rod");
    root->transform()->SetPosition(Vec3(0, 2, 0));
    std::vector<GameObject*> parts;
    for (int i = 0; i < 3; ++i) {
        GameObject* p = GameObject::Create("part" + std::to_string(i), root->transform());
        p->transform()->SetLocalPosition(Vec3(float(i - 1), 0, 0));
        p->AddComponent<engine::BoxCollider>()->SetSize(Vec3(1, 0.2f, 0.2f));
        parts.push_back(p);
    }
    // The body comes after its child colliders and must gather them at once: the checks below run
    // before any step.
    auto* rb = root->AddComponent<Rigidbody>();
    ASSERT_NE(rb->bulletBody(), nullptr);
    for (GameObject* p : parts) EXPECT_EQ(p->GetComponent<Collider>()->attachedRigidbody(), rb);
    // Three equal boxes at x = -1, 0 and 1 balance on the root itself.
    EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - Vec3(0, 2, 0)), 0.0f, 1e-4f);
    // A ball dropped on one end hits that end's piece of the same body.
    GameObject* ball = Ball("ball", Vec3(1.1f, 3, 0), 0.1f, 0.1f);
    std::vector<std::string>& log = env.log;
    auto* rec = ball->AddComponent<Recorder>();
    rec->log = &log;
    env.Step(200);
    // One body: the pieces keep their places relative to each other and lie on the ground.
    for (int i = 0; i < 3; ++i) {
        Vec3 p = parts[i]->transform()->position();
        // The boxes are 0.2 thick, so a rod lying flat has its centres at 0.1.
        EXPECT_NEAR(p.y, 0.1f, 0.03f) << i;
        EXPECT_NEAR(glm::length(parts[i]->transform()->localPosition() - Vec3(float(i - 1), 0, 0)),
                    0.0f, 1e-5f);
    }
    EXPECT_NEAR(glm::distance(parts[0]->transform()->position(), parts[2]->transform()->position()),
                2.0f, 1e-3f);
    ASSERT_FALSE(log.empty());
    // The ball falls at x = 1.1 and part2 covers 0.5 to 1.5. The log names the piece that was hit,
    // while the Collision's gameObject below is the root that holds the body.
    EXPECT_EQ(log.front(), "r.CollisionEnter:part2");
    EXPECT_EQ(rec->collisions.front().rigidbody, rb);
    EXPECT_EQ(rec->collisions.front().gameObject, root);
}

TEST(Dynamics, CentreOfMassIsTheVolumeWeightedCentroid) {
    Env env;
    engine::Physics::SetGravity(Vec3(0));
    GameObject* root = GameObject::Create("l");
    auto* rb = root->AddComponent<Rigidbody>();
    GameObject* a = GameObject::Create("a", root->transform());
    a->AddComponent<engine::BoxCollider>()->SetSize(Vec3(1));  // volume 1 at x = 0
    GameObject* b = GameObject::Create("b", root->transform());
    b->transform()->SetLocalPosition(Vec3(3, 0, 0));
    b->AddComponent<engine::BoxCollider>()->SetSize(Vec3(2, 1, 1));  // volume 2 at x = 3
    env.Step();
    // (1 * 0 + 2 * 3) / 3 = 2. The root is unturned at the origin, so the local and world centres
    // agree.
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->centerOfMass().x, 2.0f, 1e-4f);
    // The transform itself did not move.
    EXPECT_EQ(root->transform()->position(), Vec3(0));
}

TEST(Dynamics, AddingAColliderRebuildsTheCompound) {
    Env env;
    engine::Physics::SetGravity(Vec3(0));
    GameObject* root = GameObject::Create("line");
    auto* rb = root->AddComponent<Rigidbody>();
    root->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
    env.Step();
    // A rebuild keeps the btRigidBody pointer, so comparing pointers can't reveal it; the
    // generation number is what changes.
    uint64_t gen = rb->generation();
    btRigidBody* first = rb->bulletBody();
    ASSERT_NE(first, nullptr);
    GameObject* piece = GameObject::Create("piece", root->transform());
    piece->transform()->SetLocalPosition(Vec3(2, 0, 0));
    piece->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
    EXPECT_EQ(rb->bulletBody(), first);  // the same Bullet object, rebuilt in place
    EXPECT_NE(rb->generation(), gen);
    // Two equal spheres at x = 0 and x = 2 balance at 1. No step has run since the piece was
    // added, so the rebuild can't be left until the next one.
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 1e-4f);
    EXPECT_EQ(piece->GetComponent<Collider>()->attachedRigidbody(), rb);
    // Re-parenting the piece away makes it a static collider again.
    piece->transform()->SetParent(nullptr);
    env.Step();
    EXPECT_EQ(piece->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.0f, 1e-4f);
}

TEST(Dynamics, ReplacingTheBodyKeepsThePieces) {
    // The line drawing's sequence: pieces under a root, the root's body destroyed at once and
    // a new one added with other settings.
    Env env;
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject* root = GameObject::Create("line");
    root->transform()->SetPosition(Vec3(0, 1, 0));
    root->AddComponent<Rigidbody>();
    for (int i = 0; i < 4; ++i) {
        GameObject* p = GameObject::Create("piece", root->transform());
        p->transform()->SetLocalPosition(Vec3(float(i) * 0.5f, 0, 0));
        auto* cap = p->AddComponent<engine::CapsuleCollider>();
        cap->SetRadius(0.1f);
        // The height of 0.6 is more than the 0.5 spacing, so neighbouring pieces overlap. Being
        // one body, they must not push each other apart.
        cap->SetHeight(0.6f);
        cap->SetDirection(0);
    }
    // Must be immediate: a deferred Destroy would leave the old body on the root when the next
    // line adds the new one.
    engine::DestroyImmediate(Body(root));
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(20);
    rb->SetAngularDrag(0);
    rb->SetMaxDepenetrationVelocity(0);
    rb->SetConstraints(RC::FreezePositionZ);
    // Read after all the settings are made, since this value is compared exactly after the steps.
    const float comZ = rb->worldCenterOfMass().z;
    env.Step(100);
    EXPECT_NEAR(root->transform()->position().y, 0.1f, 0.03f);
    // The freeze holds the centre of mass; the pieces may still turn about it.
    EXPECT_EQ(rb->worldCenterOfMass().z, comZ);
    EXPECT_NEAR(root->transform()->position().z, 0.0f, 1e-3f);
    EXPECT_EQ(root->GetComponentInChildren<Collider>()->attachedRigidbody(), rb);
}

TEST(Dynamics, MaxDepenetrationVelocityCapsThePushApart) {
    for (float cap : {0.1f, INFINITY}) {
        Env env;
        engine::Physics::SetGravity(Vec3(0));
        GameObject* a = Ball("a", Vec3(0, 0, 0), 0.5f);
        GameObject* b = Ball("b", Vec3(0.5f, 0, 0), 0.5f);  // half a metre of overlap
        Body(a)->SetMaxDepenetrationVelocity(cap);
        Body(b)->SetMaxDepenetrationVelocity(cap);
        env.Step(5);
        float gap = b->transform()->position().x - a->transform()->position().x;
        float speed = Body(b)->velocity().x - Body(a)->velocity().x;
        if (std::isfinite(cap)) {
            EXPECT_LE(speed, 2 * cap + 1e-3f) << "relative speed";
            // Each ball may separate at no more than cap, so the pair parts at 2 * cap = 0.2 m/s
            // at most. Over 5 steps of 0.02 s that is 0.02 m, and the gap stays under about 0.521.
            EXPECT_LT(gap, 0.5f + 5 * 0.02f * 2 * cap + 1e-3f);
        } else {
            // The push may show as distance already gained or as speed still held, so the two are
            // added.
            EXPECT_GT(gap - 0.5f + speed, 0.3f);  // pushed apart hard
        }
    }
}

TEST(Dynamics, ZeroDepenetrationStopsSinkingButNeverPushes) {
    Env env;
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* ball = Ball("ball", Vec3(0, 0.1f, 0), 0.25f);  // 0.15 deep in the ground
    Body(ball)->SetMaxDepenetrationVelocity(0);
    env.Step(50);
    // The centre stays at 0.1: gravity for a second doesn't take it deeper, and nothing lifts it
    // to the 0.25 where it would just touch.
    EXPECT_NEAR(ball->transform()->position().y, 0.1f, 0.02f);
}

TEST(Dynamics, SettingVelocityWakesASleepingBody) {
    Env env;
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* ball = Ball("ball", Vec3(0, 0.25f, 0), 0.25f);
    env.Step(200);
    // An ASSERT, because waking proves nothing if the ball never fell asleep.
    ASSERT_TRUE(Body(ball)->IsSleeping());
    Body(ball)->SetVelocity(Vec3(0, 3, 0));
    EXPECT_FALSE(Body(ball)->IsSleeping());
    env.Step(5);
    // 0.1 s at 3 m/s, less about 0.06 m for gravity, takes the ball from 0.25 to about 0.49.
    EXPECT_GT(ball->transform()->position().y, 0.4f);
}

TEST(Dynamics, RemovingOrMovingASupportWakesWhatRestsOnIt) {
    // The support is switched off, destroyed or moved, each in a fresh world with the ball asleep
    // on it.
    for (int variant = 0; variant < 3; ++variant) {
        Env env;
        GameObject* gate = StaticBox("gate", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
        StaticBox("floor", Vec3(0, -5.5f, 0), Vec3(10, 1, 10));
        GameObject* ball = Ball("ball", Vec3(0, 0.25f, 0), 0.25f);
        env.Step(200);
        ASSERT_TRUE(Body(ball)->IsSleeping()) << variant;
        if (variant == 0) gate->SetActive(false);
        if (variant == 1) engine::Destroy(gate);
        if (variant == 2) gate->transform()->SetPosition(Vec3(0, -2.5f, 0));
        env.Step(60);
        // The limit suits all three variants. The moved gate has its top at -2, so the ball stops
        // at -1.75; without a gate it falls on to the floor at -5.
        EXPECT_LT(ball->transform()->position().y, -1.5f) << variant;
    }
}

TEST(Dynamics, ScriptMovedTransformTeleportsKeepingVelocity) {
    Env env;
    engine::Physics::SetGravity(Vec3(0));
    GameObject* ball = Ball("ball", Vec3(0, 0, 0));
    Body(ball)->SetVelocity(Vec3(1, 0, 0));
    env.Step(10);
    ball->transform()->SetPosition(Vec3(10, 5, 0));
    env.Step();
    // The new position is taken first and then one step of 1 m/s * 0.02 s is added. The jump
    // itself must not turn into velocity, which the last check covers.
    EXPECT_NEAR(ball->transform()->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(ball->transform()->position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(Body(ball)->velocity().x, 1.0f, 1e-5f);
}

TEST(Dynamics, BodyUnderAParentWritesItsLocalPose) {
    Env env;
    GameObject* holder = GameObject::Create("StartPos");
    holder->transform()->SetPosition(Vec3(5, 0, 0));
    holder->transform()->SetEulerAngles(Vec3(0, 90, 0));
    GameObject* ball = Ball("ball", Vec3(5, 10, 0));
    // Parenting keeps the world pose, so under the turned holder the ball's local position is (0,
    // 10, 0). Writing the simulated world pose straight into the local one would throw x and z
    // off.
    ball->transform()->SetParent(holder->transform());
    env.Step(10);
    Vec3 p = ball->transform()->position();
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_LT(p.y, 10.0f);
    EXPECT_NEAR(Body(ball)->position().y, p.y, 1e-4f);
}

TEST(Dynamics, KinematicBodyFollowsItsTransformAndPushes) {
    Env env;
    engine::Physics::SetGravity(Vec3(0));
    GameObject* pusher = GameObject::Create("pusher");
    pusher->AddComponent<engine::BoxCollider>()->SetSize(Vec3(1));
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->SetIsKinematic(true);
    GameObject* ball = Ball("ball", Vec3(1.0f, 0, 0), 0.25f);
    env.Step();
    for (int i = 1; i <= 30; ++i) {
        kin->MovePosition(Vec3(0.05f * float(i), 0, 0));  // 2.5 m/s
        env.Step();
    }
    EXPECT_NEAR(pusher->transform()->position().x, 1.5f, 1e-5f);
    // The pusher ends at x = 1.5 with its front face at 2.0, so a ball that was really pushed has
    // its centre beyond that.
    EXPECT_GT(ball->transform()->position().x, 2.0f);
    EXPECT_GT(Body(ball)->velocity().x, 1.0f);
    // Gravity never moves a kinematic body.
    engine::Physics::SetGravity(Vec3(0, -9.81f, 0));
    env.Step(10);
    EXPECT_NEAR(pusher->transform()->position().y, 0.0f, 1e-6f);
}

TEST(Dynamics, ForcesAndImpulses) {
    Env env;
    engine::Physics::SetGravity(Vec3(0));
    GameObject* a = Ball("a", Vec3(0), 0.25f, 2.0f);
    Body(a)->AddForce(Vec3(0, 0, 10), engine::ForceMode::Impulse);
    // An impulse is divided by the mass, 10 / 2 = 5, and shows in the velocity at once, with no
    // step between.
    EXPECT_NEAR(Body(a)->velocity().z, 5.0f, 1e-5f);
    Body(a)->AddForce(Vec3(0, 0, 1), engine::ForceMode::VelocityChange);
    // VelocityChange ignores the mass of 2: 5 + 1 = 6.
    EXPECT_NEAR(Body(a)->velocity().z, 6.0f, 1e-5f);
    Body(a)->AddForce(Vec3(100, 0, 0), engine::ForceMode::Force);  // over the next step
    env.Step();
    // A plain force waits for the step: 100 / 2 * 0.02 = 1 m/s.
    EXPECT_NEAR(Body(a)->velocity().x, 100.0f / 2.0f * 0.02f, 1e-4f);
    env.Step();  // forces last one step only
    EXPECT_NEAR(Body(a)->velocity().x, 1.0f, 1e-4f);
}

TEST(Dynamics, UseGravityOffFloats) {
    Env env;
    GameObject* a = Ball("a", Vec3(0, 3, 0));
    Body(a)->SetUseGravity(false);
    env.Step(20);
    EXPECT_FLOAT_EQ(a->transform()->position().y, 3.0f);
    // The same body has to start falling again, without being made anew.
    Body(a)->SetUseGravity(true);
    env.Step(20);
    EXPECT_LT(a->transform()->position().y, 3.0f);
}

TEST(Dynamics, DragSlowsABody) {
    Env env;
    engine::Physics::SetGravity(Vec3(0));
    GameObject* a = Ball("a", Vec3(0));
    Body(a)->SetDrag(1.0f);
    Body(a)->SetVelocity(Vec3(10, 0, 0));
    // After 50 steps about 3.72 of the 10 m/s is left; smooth exponential decay would leave about
    // 3.68.
    env.Step(50);
    // One factor of 1 / (1 + drag * dt) per step.
    EXPECT_NEAR(Body(a)->velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
}

TEST(Dynamics, LayerCollisionMatrix) {
    Env env;
    GameObject* ground = StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    ground->SetLayer(9);
    GameObject* ball = Ball("ball", Vec3(0, 1, 0));
    ball->SetLayer(3);
    engine::Physics::IgnoreLayerCollision(3, 9);
    // Set as (3, 9) and read as (9, 3): the order of the two layers doesn't matter.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 3));
    env.Step(50);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
    // Matrix row as broadphase mask: layer 3's row lacks bit 9.
    EXPECT_EQ(env.world().LayerCollisionMask(3) & (1u << 9), 0u);
    engine::Physics::IgnoreLayerCollision(3, 9, false);
    // By now the ball is far below the ground and falling fast, so both its position and its
    // velocity are reset before the second landing.
    ball->transform()->SetPosition(Vec3(0, 1, 0));
    Body(ball)->SetVelocity(Vec3(0));
    env.Step(100);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.03f);
}

TEST(Dynamics, ChangingAnObjectsLayerAppliesAtTheNextStep) {
    Env env;
    // The ground and the ball both start on layer 0, so this rule does nothing until the ball
    // moves to layer 4.
    engine::Physics::IgnoreLayerCollision(4, 0);
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* ball = Ball("ball", Vec3(0, 0.3f, 0));
    env.Step(20);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.03f);
    // The ball is already resting on the ground, so the contact in progress must be dropped too,
    // not just new ones refused.
    ball->SetLayer(4);
    env.Step(30);
    EXPECT_LT(ball->transform()->position().y, -0.5f);
}

TEST(Dynamics, ScaleAppliesToColliders) {
    Env env;
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* ball = Ball("ball", Vec3(0, 2, 0), 0.5f);
    ball->transform()->SetLocalScale(Vec3(0.4f));  // radius 0.2
    env.Step(100);
    EXPECT_NEAR(ball->transform()->position().y, 0.2f, 0.02f);
    // The centre is still near 0.2, so the grown sphere starts about 0.8 deep in the ground and
    // has to be lifted by that much.
    ball->transform()->SetLocalScale(Vec3(2.0f));  // radius 1: rebuilt, pushed out
    env.Step(100);
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.05f);
}

TEST(Dynamics, DisableAndEnableABody) {
    Env env;
    GameObject* ball = Ball("ball", Vec3(0, 5, 0));
    env.Step(10);
    float y = ball->transform()->position().y;
    Body(ball)->SetEnabled(false);
    env.Step(10);
    // Compared exactly: with its body disabled, the ball must not move at all.
    EXPECT_EQ(ball->transform()->position().y, y);  // a static collider now
    EXPECT_EQ(ball->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    Body(ball)->SetEnabled(true);
    env.Step(10);
    EXPECT_LT(ball->transform()->position().y, y);
}

TEST(Dynamics, InstantiatedBallsBehaveLikeTheTemplate) {
    Env env;
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject* tmpl = Ball("item", Vec3(0, 1, 0), 0.2f);
    tmpl->SetActive(false);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 5; ++i) {
        GameObject* b = engine::Instantiate(tmpl);
        // Each copy is placed before it is switched on, so it starts at its own spot. Copies stand
        // 1 m apart with a radius of 0.2 and never meet.
        b->transform()->SetPosition(Vec3(float(i), 1, 0));
        b->SetActive(true);
        balls.push_back(b);
    }
    env.Step(100);
    for (GameObject* b : balls) EXPECT_NEAR(b->transform()->position().y, 0.2f, 0.02f);
    EXPECT_FLOAT_EQ(tmpl->transform()->position().y, 1.0f);
    // The template is inactive, so only its five copies count as bodies.
    EXPECT_EQ(env.world().bodyCount(), 5);
}

TEST(Dynamics, BulletBodyAndRemovalListener) {
    Env env;
    GameObject* ball = Ball("ball", Vec3(0));
    btRigidBody* body = Body(ball)->bulletBody();
    ASSERT_NE(body, nullptr);
    std::vector<btRigidBody*> removed;
    // The lambda holds a reference to `removed`, which is destroyed before `env` because it is
    // declared later. The listener therefore has to be taken off before the test ends.
    int id = env.world().AddBodyRemovedListener([&](btRigidBody* b) { removed.push_back(b); });
    engine::DestroyImmediate(ball);
    ASSERT_EQ(removed.size(), 1u);
    // Only the address is compared; the body was destroyed above, so don't dereference it here.
    EXPECT_EQ(removed[0], body);
    env.world().RemoveBodyRemovedListener(id);
    GameObject* other = Ball("other", Vec3(0));
    engine::DestroyImmediate(other);
    // Still one entry: a listener removed by its id hears nothing of the second ball.
    EXPECT_EQ(removed.size(), 1u);
    EXPECT_EQ(env.world().bodyCount(), 0);
}

// Materials are combined once per contact point; a material changed while a box rests on a
// ramp must still count from the next step: grippy, it stays; on ice, it slides.
TEST(Dynamics, AMaterialChangedDuringAContactCountsAtOnce) {
    Env env;
    GameObject* ramp = StaticBox("ramp", Vec3(0, -0.5f, 0), Vec3(10, 1, 4), Vec3(0, 0, 15));
    GameObject* box = GameObject::Create("box");
    // Above x = 0 the ramp's surface is at -0.5 + 0.5 / cos(15) = 0.018, so the box starts about
    // half sunk. The first 50 steps let it be pushed out and settle before `rested` is taken.
    box->transform()->SetPosition(Vec3(0, 0.02f, 0));
    box->transform()->SetEulerAngles(Vec3(0, 0, 15));
    box->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.5f));
    box->AddComponent<engine::Rigidbody>();
    env.Step(50);
    const Vec3 rested = box->transform()->position();
    env.Step(10);
    EXPECT_NEAR(glm::length(box->transform()->position() - rested), 0.0f, 0.005f);
    engine::PhysicMaterial ice;
    ice.friction = 0.0f;
    // Both sides get the ice, so the pair has no friction whichever way the two values are
    // combined.
    for (GameObject* g : {ramp, box}) g->GetComponent<engine::BoxCollider>()->SetMaterial(ice);
    env.Step(20);
    // Sliding freely at g * sin(15) = 2.54 m/s^2 for 0.4 s covers about 0.2 m, well over the
    // limit, while the settled box was allowed 0.005.
    EXPECT_GT(glm::length(box->transform()->position() - rested), 0.05f);
}

TEST(Dynamics, SameSceneGivesSameResult) {
    // The Env lives inside the lambda, so the first world is gone before the second one is built.
    auto run = [] {
        Env env;
        StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), Vec3(0, 0, 5));
        std::vector<GameObject*> balls;
        // Four rows of five. Neighbours are 0.3 apart with a radius of 0.2, so they overlap from
        // the start and give the solver many contacts whose order could matter.
        for (int i = 0; i < 20; ++i)
            balls.push_back(
                Ball("b", Vec3(float(i % 5) * 0.3f, 1.0f + float(i / 5) * 0.6f, 0), 0.2f));
        env.Step(120);
        std::vector<Vec3> out;
        for (GameObject* b : balls) out.push_back(b->transform()->position());
        return out;
    };
    // Exact equality on purpose: a result that hangs on memory addresses or on state left from the
    // first run would differ in the last digits.
    EXPECT_EQ(run(), run());
}
