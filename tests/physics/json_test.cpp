// Physics components built from JSON templates.
#include <gtest/gtest.h>
#include <filesystem>

#include "physics_test_util.h"

using namespace ptest;

namespace {

// SetRoot is called statically, so the root outlives a single test. SetUp points it at the fixture
// tree and TearDown puts the normal asset folder back, so tests that run later in the same process
// load from there.
struct Fixture : ::testing::Test {
    Env env;
    void SetUp() override {
        engine::Resources::SetRoot(std::filesystem::path(LINESWORD_FIXTURE_DIR) /
                                   "physics/Resources");
    }
    void TearDown() override {
        engine::Resources::SetRoot(std::filesystem::path(LINESWORD_ASSET_DIR) / "Resources");
    }
};

TEST_F(Fixture, BallTemplateFields) {
    GameObject* t = engine::Resources::LoadTemplate("Prefabs/item");
    ASSERT_NE(t, nullptr);
    GameObject* ball = engine::Instantiate(t);
    ball->transform()->SetPosition(Vec3(0, 3, 0));
    // The start position is set before activation. Its height of 3 is the baseline for the last
    // check: after ten steps the ball must be lower.
    ball->SetActive(true);
    auto* rb = Body(ball);
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
    EXPECT_FLOAT_EQ(rb->maxDepenetrationVelocity(), 0.1f);
    auto* s = ball->GetComponent<engine::SphereCollider>();
    EXPECT_FLOAT_EQ(s->radius(), 0.2f);
    EXPECT_FLOAT_EQ(s->material().friction, 0.3f);
    EXPECT_FLOAT_EQ(s->bounciness(), 0.1f);
    EXPECT_TRUE(ball->CompareTag("power"));
    env.Step(10);
    EXPECT_LT(ball->transform()->position().y, 3.0f);
}

TEST_F(Fixture, HingedRodTemplate) {
    GameObject* t = engine::Resources::LoadTemplate("Prefabs/Swing");
    ASSERT_NE(t, nullptr);
    GameObject* swing = engine::Instantiate(t);
    Transform* rod = swing->transform()->Find("Rod");
    Transform* anchor = swing->transform()->Find("Anchor");
    // Both lookups are checked before either child is dereferenced.
    ASSERT_TRUE(rod && anchor);
    auto* hinge = rod->gameObject()->GetComponent<engine::HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    // The reference was remapped to the copy's own anchor.
    EXPECT_EQ(hinge->connectedBody.Get(), Body(anchor->gameObject()));
    EXPECT_EQ(anchor->gameObject()->layer(), 10);
    env.Step(100);
    EXPECT_TRUE(hinge->isActive());
    // The rod's local point (-1, 0, 0) is its pinned end. After 100 steps it may have drifted at
    // most 0.03 from world (0, 3, 0).
    EXPECT_LT(glm::distance(rod->TransformPoint(Vec3(-1, 0, 0)), Vec3(0, 3, 0)), 0.03f);
    // Exact equality on purpose: the swing must not leave the z = 0 plane at all.
    EXPECT_EQ(rod->position().z, 0.0f);
    // The tip is part of the rod's compound.
    Transform* tip = rod->Find("Tip");
    EXPECT_EQ(tip->gameObject()->GetComponent<engine::Collider>()->attachedRigidbody(),
              Body(rod->gameObject()));
    // The convex cube base answers raycasts.
    engine::RaycastHit hit;
    // The ray starts at y = -5 and points up, so it meets the base from below.
    ASSERT_TRUE(engine::Physics::Raycast(Vec3(0, -5, 0), Vec3(0, 1, 0), hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Base");
}

}  // namespace
