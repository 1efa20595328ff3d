// Raycasts, sphere casts, masks, triggers and transform sync before queries.
#include <gtest/gtest.h>

#include "physics_test_util.h"

using namespace ptest;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
namespace Physics = engine::Physics;

namespace {

// Along +x: a trigger at 1 (layer 0), boxes at 2 (layer 0), 4 (layer 9) and 6 (layer 10 "Fix").
struct Row {
    Env env;
    GameObject *trigger, *near, *mid, *far;
    Row() {
        // Boxes in the row are 0.2 thick along x, so a ray from the origin meets them 0.1 before
        // their centres: 0.9 here, then 1.9, 3.9 and 5.9. The expected distances in the table rest
        // on this.
        trigger = StaticBox("trigger", Vec3(1, 0, 0), Vec3(0.2f, 1, 1), Vec3(0), true);
        near = StaticBox("near", Vec3(2, 0, 0), Vec3(0.2f, 1, 1));
        mid = StaticBox("mid", Vec3(4, 0, 0), Vec3(0.2f, 1, 1));
        mid->SetLayer(9);
        far = StaticBox("far", Vec3(6, 0, 0), Vec3(0.2f, 1, 1));
        // Looked up by name, while the table's masks are written as numbers: bit 10 is 1024, so
        // those cases hold only as long as "Fix" is layer 10.
        far->SetLayer(engine::LayerMask::NameToLayer("Fix"));
    }
};

struct RayCase {
    const char* name;
    float maxDistance;
    // Bit n lets layer n through: 1536 is 512 + 1024, so layers 9 and 10.
    uint32_t mask;
    QueryTriggerInteraction query;
    const char* expected;  // nullptr: no hit
    float distance;
};

// GoogleTest finds this by argument type and prints the case name in failure messages instead of
// the struct's raw bytes.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class RaycastTable : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastTable, NearestOnTheMask) {
    const RayCase& c = GetParam();
    Row row;
    RaycastHit hit;
    bool got = Physics::Raycast(Vec3(0), Vec3(1, 0, 0), hit, c.maxDistance, c.mask, c.query);
    // A miss leaves nothing to compare, so the hit is not read.
    if (!c.expected) {
        EXPECT_FALSE(got) << c.name;
        return;
    }
    ASSERT_TRUE(got) << c.name;
    EXPECT_EQ(hit.transform->gameObject()->name(), c.expected) << c.name;
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    // The ray starts at the origin and runs along +x with unit length, so the hit's x equals its
    // distance. The normal is -1 because the face that was hit looks back at the start.
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

// The reach of 1.5 in "too short" ends before the first box its mask allows, at 3.9. Tests are
// named by index because GoogleTest does not accept spaces in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTable,
    ::testing::Values(
        RayCase{"triggers hit by default", Physics::kInfinity, Physics::kAllLayers,
                QueryTriggerInteraction::UseGlobal, "trigger", 0.9f},
        RayCase{"triggers ignored on request", Physics::kInfinity, Physics::kAllLayers,
                QueryTriggerInteraction::Ignore, "near", 1.9f},
        RayCase{"layers 9 and 10 (1536)", 1000, 1536, QueryTriggerInteraction::UseGlobal, "mid",
                3.9f},
        RayCase{"layer 10 only (1024)", 1000, 1024, QueryTriggerInteraction::UseGlobal, "far",
                5.9f},
        RayCase{"every layer but 10", 100, ~1024u, QueryTriggerInteraction::Ignore, "near", 1.9f},
        RayCase{"too short", 1.5f, 1536, QueryTriggerInteraction::UseGlobal, nullptr, 0},
        RayCase{"empty mask", 1000, 0, QueryTriggerInteraction::Collide, nullptr, 0}),
    [](const ::testing::TestParamInfo<RayCase>& i) { return "case" + std::to_string(i.index); });

// A zero vector cannot be normalised, so the call must report a miss even with a full row of boxes
// nearby.
TEST(Raycast, ZeroDirectionHitsNothing) {
    Row row;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0), hit));
}

TEST(Raycast, GlobalTriggerSetting) {
    Row row;
    // The first ray leaves the trigger choice at its default, which follows this setting, and so
    // passes through to the box at 2. The second asks for Collide, which must win over the
    // setting.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject(), row.near);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), hit, 100, Physics::kAllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject(), row.trigger);
}

TEST(Raycast, AllHitsSortedNearestFirst) {
    Row row;
    // The direction has length 2 on purpose of no check on distances: only the number of hits and
    // their order are compared.
    auto hits = Physics::RaycastAll(Vec3(0), Vec3(2, 0, 0));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider->gameObject(), row.trigger);
    EXPECT_EQ(hits[1].collider->gameObject(), row.near);
    EXPECT_EQ(hits[2].collider->gameObject(), row.mid);
    EXPECT_EQ(hits[3].collider->gameObject(), row.far);
    // Layer 9 holds only the box whose face is at 3.9, beyond the reach of 3, so the list comes
    // back empty.
    EXPECT_EQ(Physics::RaycastAll(Vec3(0), Vec3(1, 0, 0), 3.0f, 1u << 9).size(), 0u);
}

TEST(Raycast, SeesTransformsMovedBySameFrameScripts) {
    Row row;
    // One step runs before the move and none after it, so the ray can find the box in its new
    // place only if the query itself picks up changed transforms. The face is then at 0.5 - 0.1 =
    // 0.4.
    row.env.Step();
    row.near->transform()->SetPosition(Vec3(0.5f, 0, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), hit, 100, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), row.near);
    EXPECT_NEAR(hit.distance, 0.4f, 1e-3f);
    // A collider switched off is gone at once; one added is there at once.
    row.near->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), hit, 100, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), row.mid);
    // With the box at 2 switched off, the next face is at 3.9; the new one at 2.9 must come before
    // it, again without a step in between.
    GameObject* fresh = StaticBox("fresh", Vec3(3, 0, 0), Vec3(0.2f, 1, 1));
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), hit, 100, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), fresh);
}

TEST(Raycast, ReportsTheChildColliderAndItsBody) {
    Env env;
    engine::Physics::SetGravity(Vec3(0));
    GameObject* root = GameObject::Create("body");
    GameObject* a = GameObject::Create("a", root->transform());
    a->transform()->SetLocalPosition(Vec3(0, 0, 0));
    a->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.5f));
    GameObject* b = GameObject::Create("b", root->transform());
    b->transform()->SetLocalPosition(Vec3(0, 2, 0));
    b->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.5f));
    // The body is added after the child colliders, so it has to take in colliders that already
    // exist below it.
    auto* rb = root->AddComponent<engine::Rigidbody>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(-5, 2, 0), Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject(), b);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, b->transform());
    // The box is 0.5 wide, so its face is at x = -0.25, which is 4.75 from the start at -5.
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject(), a);
    // The child's own layer filters it.
    b->SetLayer(5);
    // The mask lets only layer 0 through. The other child is still on that layer, but its top is
    // at y = 0.25, well under this ray at y = 2.
    EXPECT_FALSE(Physics::Raycast(Vec3(-5, 2, 0), Vec3(1, 0, 0), hit, 100, 1u << 0));
}

TEST(Raycast, AgainstSpheresCapsulesAndMeshes) {
    Env env;
    GameObject* s = GameObject::Create("sphere");
    s->transform()->SetPosition(Vec3(0, 0, 5));
    s->AddComponent<engine::SphereCollider>()->SetRadius(1);
    GameObject* c = GameObject::Create("capsule");
    c->transform()->SetPosition(Vec3(3, 0, 5));
    auto* cap = c->AddComponent<engine::CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(3);
    GameObject* m = GameObject::Create("mesh");
    m->transform()->SetPosition(Vec3(6, 0, 5));
    m->AddComponent<engine::MeshCollider>()->SetPrimitive("Cube");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject(), s);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 1.2f, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject(), c);
    // A capsule of height 3 and radius 0.5 has its upper cap centred at 3/2 - 0.5 = 1. The ray at
    // y = 1.2 passes 0.2 above that, so it meets the round cap at depth sqrt(0.25 - 0.04), about
    // 0.458, and the distance is about 4.542.
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.25f - 0.2f * 0.2f), 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Vec3(6, 0.2f, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject(), m);
    // The cube has side 1, so its front face is half a unit before z = 5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST(SphereCast, HitsWhatTheRayMisses) {
    Env env;
    GameObject* post = StaticBox("post", Vec3(0.4f, 0, 5), Vec3(0.2f, 1, 0.2f));
    RaycastHit hit;
    // The post spans x from 0.3 to 0.5, so a thin ray at x = 0 goes past it while a sphere of
    // radius 0.5 does not.
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    ASSERT_TRUE(Physics::SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject(), post);
    // The sphere touches the post's edge at x = 0.3, z = 4.9. Its centre is then sqrt(0.25 - 0.09)
    // = 0.4 short of that, near 4.5, inside these loose bounds.
    EXPECT_GT(hit.distance, 4.0f);
    EXPECT_LT(hit.distance, 4.9f);
    // With a reach of 3 the front of the sphere gets to z = 3.5, still short of 4.9.
    EXPECT_FALSE(Physics::SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), hit, 3.0f));
}

}  // namespace
