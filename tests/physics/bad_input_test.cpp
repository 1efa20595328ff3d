// Bad values are clamped or refused with one log line, and the world keeps stepping.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "physics_test_util.h"

using namespace ptest;

namespace {

// Tests read this running total before the bad calls and check only the difference, so lines
// logged earlier don't count. Take a fresh reading before each new group, as the size test does
// for the box, sphere and capsule.
int Problems() {
    return engine::Log::ProblemCount();
}
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(BadInput, ZeroAndNegativeSizesAreClamped) {
    Env env;
    GameObject* g = GameObject::Create("box");
    auto* box = g->AddComponent<engine::BoxCollider>();
    int before = Problems();
    box->SetSize(Vec3(0, -2, 1));
    EXPECT_EQ(Problems() - before, 2);  // one line per bad component
    // Each axis is clamped by itself: 0 and -2 both become kMinExtent and the good 1 is kept,
    // hence two lines above.
    EXPECT_EQ(box->size(), Vec3(engine::Collider::kMinExtent, engine::Collider::kMinExtent, 1));
    auto* s = GameObject::Create("s")->AddComponent<engine::SphereCollider>();
    before = Problems();
    s->SetRadius(-1);
    EXPECT_EQ(Problems() - before, 1);
    EXPECT_EQ(s->radius(), engine::Collider::kMinExtent);
    // NaN fails every ordered comparison, so a clamp that only asks "is it below the minimum?"
    // would let it through.
    s->SetRadius(kNaN);
    EXPECT_EQ(s->radius(), engine::Collider::kMinExtent);
    auto* c = GameObject::Create("c")->AddComponent<engine::CapsuleCollider>();
    before = Problems();
    c->SetDirection(7);
    c->SetHeight(0);
    EXPECT_EQ(Problems() - before, 2);
    EXPECT_EQ(c->direction(), 1);
    env.Step(5);
}

TEST(BadInput, ZeroScaleIsQuietAndSafe) {
    Env env;
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* ball = Ball("ball", Vec3(0, 1, 0));
    // Unlike a zero size set on the collider, a zero scale must log nothing.
    ball->transform()->SetLocalScale(Vec3(0));  // a pop-in animation starts here
    int before = Problems();
    env.Step(20);
    EXPECT_EQ(Problems(), before);
    ball->transform()->SetLocalScale(Vec3(1));
    env.Step(60);
    EXPECT_GT(ball->transform()->position().y, 0.2f);
}

TEST(BadInput, NaNPositionsAndVelocitiesAreRefused) {
    Env env;
    GameObject* ball = Ball("ball", Vec3(0, 1, 0));
    env.Step();
    int before = Problems();
    ball->transform()->SetPosition(Vec3(kNaN, 0, 0));  // the transform refuses it
    Body(ball)->SetVelocity(Vec3(0, kNaN, 0));
    Body(ball)->AddForce(Vec3(INFINITY, 0, 0));
    Body(ball)->MovePosition(Vec3(kNaN));
    // One line for each of the four calls above.
    EXPECT_EQ(Problems() - before, 4);
    env.Step(5);
    Vec3 p = ball->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_EQ(engine::Physics::Raycast(Vec3(kNaN), Vec3(1, 0, 0)), false);
}

TEST(BadInput, MassAndFlags) {
    Env env;
    GameObject* g = Ball("ball", Vec3(0, 1, 0));
    int before = Problems();
    Body(g)->SetMass(-3);
    Body(g)->SetMass(kNaN);
    // The known bit 8 survives while the unknown 0x1000 is dropped with one line.
    Body(g)->SetConstraints(0x1000 | 8);
    Body(g)->SetMaxDepenetrationVelocity(-1);
    Body(g)->SetDrag(-1);
    EXPECT_EQ(Problems() - before, 5);
    EXPECT_GT(Body(g)->mass(), 0.0f);
    EXPECT_EQ(Body(g)->constraints(), 8);
    env.Step(5);
}

TEST(BadInput, InvalidMeshesGiveNoShape) {
    Env env;
    GameObject* g = GameObject::Create("mesh");
    auto* m = g->AddComponent<engine::MeshCollider>();
    int before = Problems();
    // Index 5 points past the two vertices; the unknown primitive name and the empty mesh make up
    // the other two problems.
    m->SetMesh({Vec3(0), Vec3(1, 0, 0)}, {0, 1, 5});
    m->SetPrimitive("Teapot");
    m->SetMesh({}, {});
    EXPECT_EQ(Problems() - before, 3);
    env.Step(3);
    // The ray runs straight down through the origin, where the refused mesh would have been.
    EXPECT_FALSE(engine::Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
}

TEST(BadInput, JsonTemplateWithBadValues) {
    Env env;
    engine::Resources::SetRoot(std::filesystem::path(LINESWORD_FIXTURE_DIR) / "physics/Resources");
    int before = Problems();
    GameObject* t = engine::Resources::LoadTemplate("Prefabs/Broken");
    EXPECT_GE(Problems() - before, 4);  // two sizes, the unknown key, mass, flags
    // The check above doesn't end the test, so a null template has to be skipped here.
    if (t) {
        GameObject* g = engine::Instantiate(t);
        env.Step(10);
        EXPECT_EQ(Body(g)->constraints(), 4);
    }
    // The root is shared by the whole process, so it is put back for later tests. An ASSERT that
    // fails above would return early and skip this.
    engine::Resources::SetRoot(std::filesystem::path(LINESWORD_ASSET_DIR) / "Resources");
}
