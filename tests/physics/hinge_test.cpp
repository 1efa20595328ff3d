// Hinges to the world and to other bodies.
#include <gtest/gtest.h>

#include "physics_test_util.h"

using namespace ptest;

namespace {

// A 2 m rod along x, centred at `centre`, hinged at its left end.
GameObject* Rod(Vec3 centre) {
    // No joint is added here; each test adds its own. The box is 2 m long on x, so the left end is
    // local (-1, 0, 0): with the centre at (1, 3, 0) it lies at world (0, 3, 0).
    GameObject* rod = GameObject::Create("rod");
    rod->transform()->SetPosition(centre);
    rod->AddComponent<engine::BoxCollider>()->SetSize(Vec3(2, 0.1f, 0.1f));
    rod->AddComponent<engine::Rigidbody>();
    return rod;
}

}  // namespace

TEST(Hinge, KeepsARodAtItsWorldAnchor) {
    Env env;
    GameObject* rod = Rod(Vec3(1, 3, 0));
    auto* hinge = rod->AddComponent<engine::HingeJoint>();
    hinge->SetAnchor(Vec3(-1, 0, 0));
    hinge->SetAxis(Vec3(0, 0, 1));
    const Vec3 pivot(0, 3, 0);
    float lowest = 10;
    for (int i = 0; i < 150; ++i) {
        env.Step();
        // The anchor is recomputed from the rod's current pose each step, so a drift in the middle
        // of the swing fails too, not just a wrong final pose.
        Vec3 p = rod->transform()->TransformPoint(Vec3(-1, 0, 0));
        ASSERT_LT(glm::distance(p, pivot), 0.02f) << "step " << i;
        lowest = std::min(lowest, rod->transform()->position().y);
        // It swings in its plane only.
        ASSERT_NEAR(rod->transform()->position().z, 0.0f, 1e-3f);
    }
    // The centre starts at y = 3 and stays 1 m from the pivot, so 2 is the lowest it can reach.
    // Below 2.2 means it dropped more than 0.8 m.
    EXPECT_LT(lowest, 2.2f);  // it did swing down
    EXPECT_TRUE(hinge->isActive());
    EXPECT_GT(std::abs(hinge->angle()), 10.0f);
}

TEST(Hinge, HoldsTwoBodiesWhereTheyStood) {
    Env env;
    GameObject* post = GameObject::Create("post");
    post->transform()->SetPosition(Vec3(0, 3, 0));
    post->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
    auto* anchorBody = post->AddComponent<engine::Rigidbody>();
    anchorBody->SetIsKinematic(true);
    // At 1.2 the rod's near end is at x = 0.2, clear of the post's 0.1 radius. The anchor of -1.2
    // therefore lies outside the rod's own box, which a hinge must accept.
    GameObject* rod = Rod(Vec3(1.2f, 3, 0));
    auto* hinge = rod->AddComponent<engine::HingeJoint>();
    hinge->connectedBody = anchorBody;
    hinge->SetAnchor(Vec3(-1.2f, 0, 0));  // at the post's centre
    hinge->SetAxis(Vec3(0, 0, 1));
    env.Step(100);
    EXPECT_LT(glm::distance(rod->transform()->TransformPoint(Vec3(-1.2f, 0, 0)), Vec3(0, 3, 0)),
              0.02f);
    // The test never sets this anchor. The hinge derives it from the pose at connection, and the
    // pivot coincides with the post's origin, hence zero.
    EXPECT_NEAR(glm::length(hinge->connectedAnchor()), 0.0f, 1e-4f);
    // Moving the kinematic post carries the rod's end with it.
    for (int i = 1; i <= 50; ++i) {
        // Targets are absolute, not increments: 50 steps of 0.02 m end at x = 1, where the rod's
        // end is expected below.
        anchorBody->MovePosition(Vec3(0.02f * float(i), 3, 0));
        env.Step();
    }
    EXPECT_LT(glm::distance(rod->transform()->TransformPoint(Vec3(-1.2f, 0, 0)), Vec3(1, 3, 0)),
              0.05f);
}

TEST(Hinge, LineWithTwoAnchorsStaysUp) {
    // A compound line of pieces hinged at both ends to two anchor bodies.
    Env env;
    auto anchor = [](const char* name, Vec3 p) {
        GameObject* a = GameObject::Create(name);
        a->transform()->SetPosition(p);
        a->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
        auto* rb = a->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        a->SetLayer(10);
        return rb;
    };
    engine::Rigidbody* left = anchor("left", Vec3(-2, 2, 0));
    engine::Rigidbody* right = anchor("right", Vec3(2, 2, 0));
    GameObject* line = GameObject::Create("line");
    line->transform()->SetPosition(Vec3(-2, 2, 0));
    for (int i = 0; i < 9; ++i) {
        GameObject* piece = GameObject::Create("piece", line->transform());
        // Nine pieces 0.5 m apart span x = -2 to 2, so the first and last sit exactly on the
        // anchors. In the line's space they are at (0, 0, 0) and (4, 0, 0).
        piece->transform()->SetPosition(Vec3(-2.0f + 0.5f * float(i), 2, 0));
        piece->AddComponent<engine::SphereCollider>()->SetRadius(0.15f);
    }
    // The pieces have no body of their own, so their spheres all belong to this one.
    auto* rb = line->AddComponent<engine::Rigidbody>();
    rb->SetMass(20);
    rb->SetAngularDrag(0);
    rb->SetMaxDepenetrationVelocity(0);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
    Transform* first = line->transform()->GetChild(0);
    Transform* last = line->transform()->GetChild(8);
    auto* h1 = line->AddComponent<engine::HingeJoint>();
    h1->connectedBody = left;
    // A local position can serve as an anchor only because the pieces are direct children of the
    // object that carries the hinge.
    h1->SetAnchor(first->localPosition());
    h1->SetAxis(Vec3(0, 0, 1));
    auto* h2 = line->AddComponent<engine::HingeJoint>();
    h2->connectedBody = right;
    h2->SetAnchor(last->localPosition());
    h2->SetAxis(Vec3(0, 0, 1));
    env.Step(150);
    EXPECT_LT(glm::distance(first->position(), Vec3(-2, 2, 0)), 0.03f);
    EXPECT_LT(glm::distance(last->position(), Vec3(2, 2, 0)), 0.03f);
    EXPECT_TRUE(h1->isActive());
    EXPECT_TRUE(h2->isActive());
}

TEST(Hinge, ToADestroyedBodyIsRefusedWithOneLogLine) {
    Env env;
    GameObject* post = Ball("post", Vec3(0, 3, 0), 0.1f);
    GameObject* rod = Rod(Vec3(1, 3, 0));
    auto* hinge = rod->AddComponent<engine::HingeJoint>();
    hinge->connectedBody = Body(post);
    // The post must go before the first step, so that the hinge meets a dead body when it first
    // tries to connect.
    engine::DestroyImmediate(post);
    const int before = engine::Log::ProblemCount();
    env.Step(50);
    // The counter is global and running, so only the difference counts. One problem over 50 steps
    // shows that the refusal is not logged again each step.
    EXPECT_EQ(engine::Log::ProblemCount() - before, 1);
    EXPECT_FALSE(hinge->isActive());
    EXPECT_LT(rod->transform()->position().y, 2.0f);  // falls freely; the world kept stepping
}

TEST(Hinge, ConnectedBodyDestroyedLaterReleasesTheJoint) {
    Env env;
    GameObject* post = GameObject::Create("post");
    post->transform()->SetPosition(Vec3(0, 3, 0));
    auto* anchorBody = post->AddComponent<engine::Rigidbody>();
    anchorBody->SetIsKinematic(true);
    GameObject* rod = Rod(Vec3(1, 3, 0));
    auto* hinge = rod->AddComponent<engine::HingeJoint>();
    hinge->connectedBody = anchorBody;
    hinge->SetAnchor(Vec3(-1, 0, 0));
    hinge->SetAxis(Vec3(0, 0, 1));
    // These steps make the joint live first; otherwise this would repeat the case of a body that
    // was dead from the start.
    env.Step(20);
    ASSERT_TRUE(hinge->isActive());
    const int before = engine::Log::ProblemCount();
    engine::Destroy(post);
    env.Step(60);
    EXPECT_EQ(engine::Log::ProblemCount() - before, 1);
    EXPECT_FALSE(hinge->isActive());
    // A rod still hinged at y = 3 could not bring its centre below 2, so a negative height proves
    // that the joint let go.
    EXPECT_LT(rod->transform()->position().y, 0.0f);
}

TEST(Hinge, WithoutARigidbodyWaitsForOne) {
    Env env;
    GameObject* rod = GameObject::Create("rod");
    rod->AddComponent<engine::BoxCollider>();
    auto* hinge = rod->AddComponent<engine::HingeJoint>();
    const int before = engine::Log::ProblemCount();
    env.Step(3);
    EXPECT_EQ(engine::Log::ProblemCount() - before, 1);
    EXPECT_FALSE(hinge->isActive());
    // The hinge has already failed and logged by now. Adding the body must be enough for it to
    // connect on the next step, without touching the hinge again.
    rod->AddComponent<engine::Rigidbody>();
    env.Step();
    EXPECT_TRUE(hinge->isActive());
}

TEST(Hinge, LimitsCountFromTheStartPose) {
    Env env;
    GameObject* rod = Rod(Vec3(1, 3, 0));
    auto* hinge = rod->AddComponent<engine::HingeJoint>();
    hinge->SetAnchor(Vec3(-1, 0, 0));
    hinge->SetAxis(Vec3(0, 0, 1));
    hinge->SetUseLimits(true);
    hinge->SetLimits({-30, 30});
    env.Step(150);
    // The upper bound leaves 3 degrees for the solver to overshoot the limit; the lower one shows
    // that the rod really fell to the limit instead of staying near its start angle of zero.
    EXPECT_LE(std::abs(hinge->angle()), 33.0f);
    EXPECT_GE(std::abs(hinge->angle()), 25.0f);
}

namespace {

// A rod hinged to one thing (a post or the world), then connected to another while it hangs.
// Wherever it is connected, its hinged end stays where it was; a post carries it along.
enum class To { World, PostA, PostB };

struct ReconnectCase {
    const char* name;
    To first, then;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes, so it must stay in the same namespace as the type.
void PrintTo(const ReconnectCase& c, std::ostream* os) {
    *os << c.name;
}

class HingeReconnect : public ::testing::TestWithParam<ReconnectCase> {};

TEST_P(HingeReconnect, KeepsTheHingedEndWhereItIs) {
    const ReconnectCase& c = GetParam();
    Env env;
    // Posts without colliders, away from the pivot, so an anchor kept in the wrong body's
    // space pulls the rod's end somewhere else.
    auto post = [](const char* name, Vec3 p) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(p);
        auto* rb = g->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        return rb;
    };
    engine::Rigidbody* a = post("a", Vec3(0, 3, 0));  // at the pivot
    // Seen from here the pivot is at (-2, -2, 0), while from the first post it is at zero. A zero
    // anchor carried over would drag the rod's end to (2, 5, 0).
    engine::Rigidbody* b = post("b", Vec3(2, 5, 0));
    // World maps to null, the same value a hinge has when it is held by the world.
    auto target = [&](To t) { return t == To::PostA ? a : t == To::PostB ? b : nullptr; };
    GameObject* rod = Rod(Vec3(1, 3, 0));
    auto* hinge = rod->AddComponent<engine::HingeJoint>();
    hinge->connectedBody = target(c.first);
    hinge->SetAnchor(Vec3(-1, 0, 0));
    hinge->SetAxis(Vec3(0, 0, 1));
    Vec3 pivot(0, 3, 0);
    auto end = [&] { return rod->transform()->TransformPoint(Vec3(-1, 0, 0)); };
    env.Step(30);  // swinging
    ASSERT_LT(glm::distance(end(), pivot), 0.02f);
    // This is a plain field write with no call to rebuild the joint, so the hinge has to notice
    // the change by itself during the following steps.
    hinge->connectedBody = target(c.then);
    for (int i = 0; i < 60; ++i) {
        env.Step();
        ASSERT_LT(glm::distance(end(), pivot), 0.03f) << c.name << ", step " << i;
    }
    EXPECT_TRUE(hinge->isActive());
    // The world cannot be moved, so a null target skips this part.
    if (engine::Rigidbody* carrier = target(c.then)) {
        // The start is read once before the loop; reading it inside would add each offset to a
        // post that has already moved. The 25 steps of 0.02 m give the 0.5 m added to the pivot.
        const Vec3 from = carrier->transform()->position();
        for (int i = 1; i <= 25; ++i) {
            carrier->MovePosition(from + Vec3(0.02f * float(i), 0, 0));
            env.Step();
        }
        pivot += Vec3(0.5f, 0, 0);
        EXPECT_LT(glm::distance(end(), pivot), 0.05f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HingeReconnect,
                         ::testing::Values(ReconnectCase{"post to post", To::PostA, To::PostB},
                                           ReconnectCase{"post to world", To::PostA, To::World},
                                           ReconnectCase{"world to post", To::World, To::PostB},
                                           ReconnectCase{"post kept", To::PostA, To::PostA}),
                         [](const ::testing::TestParamInfo<ReconnectCase>& i) {
                             // Test names may not contain spaces, which the case names do, so the
                             // index is used.
                             return "case" + std::to_string(i.index);
                         });

}  // namespace
