#include <gtest/gtest.h>

#include "rope/rope_markers.h"
#include "tests/rope/rope_env.h"

using namespace engine;
using namespace ropetest;
using rope::AttachmentType;

TEST(Attachment, DynamicHoldsABodyThatHangsFromTheRope) {
    Engine e;
    auto* solver = MakeSolver();
    auto bp = Blueprint({{0, 0, 0}, {0, -1, 0}});
    auto* r = MakeRope(solver, {0, 3, 0}, bp);
    Attach(r, r->transform(), bp->groups().front());
    auto* weight = GameObject::Create("Weight");
    weight->transform()->SetPosition({0, 2, 0});
    weight->AddComponent<SphereCollider>()->SetRadius(0.1f);
    weight->AddComponent<Rigidbody>()->SetMass(2.0f);
    Attach(r, weight->transform(), bp->groups().back(), AttachmentType::Dynamic);
    Steps(e, 100);
    // Without the rope it would have fallen 4 units by now.
    float y = weight->transform()->position().y;
    EXPECT_NEAR(y, 2.0f, 0.1f);
    EXPECT_NEAR(glm::distance(Positions(r).back(), weight->transform()->position()), 0.0f, 0.05f);
}

TEST(Attachment, DynamicWithoutBodyIsHeldStaticWithOneLogLine) {
    Engine e;
    auto* solver = MakeSolver();
    auto bp = Blueprint({{0, 0, 0}, {1, 0, 0}});
    auto* r = MakeRope(solver, {0, 0, 0}, bp);
    auto* a = Attach(r, r->transform(), bp->groups().front(), AttachmentType::Dynamic);
    Steps(e, 30);
    EXPECT_TRUE(a->warnedFallback());
    EXPECT_NEAR(glm::distance(Positions(r).front(), Vec3(0, 0, 0)), 0.0f, 1e-5f);
    EXPECT_LT(Positions(r).back().y, -0.2f);
}

TEST(Attachment, BodyDestroyedAtOnceLeavesNoAnchorBehind) {
    // The line's root loses its rigid body while the rope stays anchored to it.
    Engine e;
    auto* solver = MakeSolver();
    auto* root = GameObject::Create("RopeParent", solver->transform());
    root->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    auto* body = root->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    root->AddComponent<rope::RopeRigidbody>();
    auto bp = Blueprint({{0, 0, 0}, {1, 0, 0}});
    auto* r = MakeRope(solver, {0, 0, 0}, bp);
    r->transform()->SetParent(root->transform());
    Attach(r, r->transform(), bp->groups().front());
    Attach(r, r->transform(), bp->groups().back(), AttachmentType::Dynamic);
    Steps(e, 5);
    DestroyImmediate(root->GetComponent<rope::RopeRigidbody>());
    DestroyImmediate(body);
    auto* fresh = root->AddComponent<Rigidbody>();
    fresh->SetMass(20);
    Steps(e, 20);  // sanitizer builds catch a dangling anchor here
    EXPECT_EQ(r->activeParticleCount(), 11);
    // Re-anchored to the new body, which falls with the rope.
    EXPECT_LT(root->transform()->position().y, -0.1f);
    EXPECT_NEAR(glm::distance(Positions(r).back(), r->transform()->TransformPoint({1, 0, 0})), 0.0f,
                0.05f);
}

TEST(Attachment, ChangingTheGroupMovesThePin) {
    Engine e;
    auto* solver = MakeSolver();
    auto bp = Blueprint({{0, 0, 0}, {1, 0, 0}});
    auto* r = MakeRope(solver, {0, 0, 0}, bp);
    auto* a = Attach(r, r->transform(), bp->groups().front());
    Steps(e, 20);
    EXPECT_NEAR(Positions(r).front().y, 0.0f, 1e-5f);
    r->ResetParticles();
    a->particleGroup = bp->groups().back();
    Steps(e, 20);
    EXPECT_NEAR(Positions(r).back().y, 0.0f, 1e-5f);
    EXPECT_LT(Positions(r).front().y, -0.1f);
}

TEST(Attachment, GroupOfAnotherBlueprintHoldsNothing) {
    Engine e;
    auto* solver = MakeSolver();
    auto other = Blueprint({{0, 0, 0}, {1, 0, 0}});
    auto* r = MakeRope(solver, {0, 0, 0}, Blueprint({{0, 0, 0}, {1, 0, 0}}));
    Attach(r, r->transform(), other->groups().front());
    Steps(e, 20);
    EXPECT_LT(Positions(r).front().y, -0.1f);
}

TEST(Attachment, RemovedPointReleasesItsPin) {
    Engine e;
    auto* solver = MakeSolver();
    auto bp = Blueprint({{0, 0, 0}, {1, 0, 0}});
    auto* r = MakeRope(solver, {0, 0, 0}, bp);
    Attach(r, r->transform(), bp->groups().front());
    Attach(r, r->transform(), bp->groups().back());
    Steps(e, 5);
    bp->path.RemoveControlPoint(1);
    AddPoint(*bp, {0.5f, 0.5f, 0}, "moved");
    bp->path.FlushEvents();
    r->SetBlueprint(bp);
    r->ResetParticles();
    Steps(e, 20);
    // Only the start is held now; the new end hangs.
    EXPECT_NEAR(glm::distance(Positions(r).front(), Vec3(0, 0, 0)), 0.0f, 1e-5f);
    EXPECT_LT(Positions(r).back().y, 0.3f);
}

TEST(Attachment, StrokeGrownPointByPointStaysWhereDrawn) {
    // A rope grown along a stroke: every point pinned to the rope object where it was drawn,
    // the rope rebuilt from its whole path after each point.
    Engine e;
    auto* solver = MakeSolver();
    auto* r = MakeRope(solver, {1, 1, 0});
    auto bp = std::make_shared<rope::RopeBlueprint>();
    AddPoint(*bp, {0, 0, 0}, "Start");
    Attach(r, r->transform(), bp->groups().front());
    std::vector<Vec3> drawn{{0, 0, 0}};
    for (int i = 1; i <= 6; ++i) {
        Vec3 p(0.4f * float(i), 0.3f * std::sin(float(i)), 0);
        AddPoint(*bp, p, "Hook end" + std::to_string(i));
        bp->path.FlushEvents();
        r->SetBlueprint(bp);
        r->ResetParticles();
        Attach(r, r->transform(), bp->groups().back());
        auto atts = r->gameObject()->GetComponents<rope::ParticleAttachment>();
        if (atts.size() > 1) atts[1]->attachmentType = AttachmentType::Dynamic;
        drawn.push_back(p);
        Steps(e, 3);
    }
    Steps(e, 50);
    auto pos = Positions(r);
    auto layout = r->layout();
    for (size_t g = 0; g < bp->groups().size(); ++g) {
        int idx = layout->ParticleOf(bp->groups()[g].get());
        ASSERT_GE(idx, 0);
        EXPECT_NEAR(glm::distance(pos[size_t(idx)], Vec3(1, 1, 0) + drawn[g]), 0.0f, 1e-4f)
            << "point " << g;
    }
    EXPECT_GT(r->restLength(), 2.4f);
}

// A stroke's first points can land on one particle: the start pinned to the rope object and
// the next point's attachment dynamic, both on a body that does not move. The pinned particle
// cannot also be anchored (its impulse matrix has no inverse and the solver writes NaN), so
// the dynamic one holds as a pin too, in either order, and lets go of nothing when the other
// goes.
TEST(Attachment, PinnedAndDynamicOnOneParticleOfAStillBodyStayFinite) {
    for (bool dynamicFirst : {false, true}) {
        SCOPED_TRACE(dynamicFirst ? "dynamic first" : "static first");
        Engine e;
        auto* solver = MakeSolver();
        auto* holder = GameObject::Create("Holder", solver->transform());
        holder->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto bp = Blueprint({{0, 0, 0}, {1, 0, 0}});
        auto* r = MakeRope(solver, {0, 2, 0}, bp);
        r->transform()->SetParent(holder->transform());
        auto first = bp->groups().front();
        auto* a = Attach(r, r->transform(), first,
                         dynamicFirst ? AttachmentType::Dynamic : AttachmentType::Static);
        Steps(e, 2);
        auto* b = Attach(r, r->transform(), first,
                         dynamicFirst ? AttachmentType::Static : AttachmentType::Dynamic);
        Steps(e, 10);
        for (const Vec3& p : Positions(r)) ASSERT_TRUE(Finite(p)) << p.x;
        // (an anchor holds softly: a few millimetres under gravity)
        EXPECT_NEAR(glm::distance(Positions(r).front(), Vec3(0, 2, 0)), 0.0f, 0.05f);
        // Without the pin the dynamic one anchors the start to the body and still holds it.
        DestroyImmediate(dynamicFirst ? b : a);
        Steps(e, 10);
        for (const Vec3& p : Positions(r)) ASSERT_TRUE(Finite(p)) << p.x;
        EXPECT_NEAR(glm::distance(Positions(r).front(), Vec3(0, 2, 0)), 0.0f, 0.05f);
    }
}
