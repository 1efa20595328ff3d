#include <gtest/gtest.h>

#include "tests/rope/rope_env.h"

using namespace engine;
using namespace ropetest;

namespace {

// A rope laid flat 1 above a box whose top is at y = 0, dropped for `steps` fixed steps.
std::vector<Vec3> Drop(Engine& e, rope::RopeSolver* solver, uint32_t filter, int boxLayer,
                       int steps = 150) {
    MakeBox({0, -0.5f, 0}, {4, 1, 1}, boxLayer);
    auto* r = MakeRope(solver, {-1.5f, 1, 0}, Blueprint({{0, 0, 0}, {3, 0, 0}}, filter));
    Steps(e, steps);
    return Positions(r);
}

float MinY(const std::vector<Vec3>& p) {
    float y = 1e9f;
    for (auto& v : p) y = std::min(y, v.y);
    return y;
}
float MaxY(const std::vector<Vec3>& p) {
    float y = -1e9f;
    for (auto& v : p) y = std::max(y, v.y);
    return y;
}

}  // namespace

TEST(RopeCollision, OffByDefault) {
    Engine e;
    auto* solver = MakeSolver();
    EXPECT_FALSE(solver->collisionsApplied());
    auto p = Drop(e, solver, rope::kFilterDefault, 0);
    EXPECT_LT(MaxY(p), -1.0f);  // fell through the box
}

TEST(RopeCollision, DroppedOnABoxRestsOnIt) {
    Engine e;
    auto* solver = MakeSolver(true);
    auto p = Drop(e, solver, rope::kFilterDefault, 0);
    // On the top face (particle radius 0.1), not through it, and still.
    EXPECT_GT(MinY(p), -0.05f);
    EXPECT_LT(MaxY(p), 0.15f);
    for (int i : {0, 15, 30}) {
        auto* r = solver->gameObject()
                      ->transform()
                      ->GetChild(0)
                      ->gameObject()
                      ->GetComponent<rope::Rope>();
        EXPECT_LT(glm::length(solver->GetParticleVelocity(r->solverIndices()[size_t(i)])), 0.05f);
    }
}

TEST(RopeCollision, FastDropDoesNotTunnelAtTheFixedStep) {
    // From 6 units up the rope hits the box at about 10 m/s: 0.2 per step, twice its radius.
    Engine e;
    auto* solver = MakeSolver(true);
    MakeBox({0, -0.5f, 0}, {4, 1, 1});
    auto* r = MakeRope(solver, {-1.5f, 6, 0}, Blueprint({{0, 0, 0}, {3, 0, 0}}));
    Steps(e, 150);
    EXPECT_GT(MinY(Positions(r)), -0.05f);
}

struct FilterCase {
    const char* name;
    uint32_t filter;
    int boxLayer;
    bool rests;
};
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class RopeFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(RopeFilter, MaskDecidesWhatTheRopeMeets) {
    Engine e;
    auto* solver = MakeSolver(true);
    auto p = Drop(e, solver, GetParam().filter, GetParam().boxLayer);
    if (GetParam().rests)
        EXPECT_GT(MinY(p), -0.05f);
    else
        EXPECT_LT(MaxY(p), -1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, RopeFilter,
    ::testing::Values(FilterCase{"AllCategories", 0xFFFF0001u, 3, true},
                      FilterCase{"MaskWithoutTheBoxLayer", rope::MakeFilter(0xFFFF & ~(1u << 3), 0),
                                 3, false},
                      FilterCase{"MaskWithOnlyTheBoxLayer", rope::MakeFilter(1u << 3, 0), 3, true},
                      FilterCase{"EmptyMask", rope::MakeFilter(0, 0), 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RopeCollision, LayerMatrixAppliesToTheRopeCategory) {
    Engine e;
    PhysicsWorld::Get().IgnoreLayerCollision(2, 4);
    auto* solver = MakeSolver(true);
    auto p = Drop(e, solver, rope::MakeFilter(0xFFFF, 2), 4);
    EXPECT_LT(MaxY(p), -1.0f);
}

TEST(RopeCollision, SwitchedOnAndOffByPush) {
    Engine e;
    auto* solver = MakeSolver(false);
    MakeBox({0, -0.5f, 0}, {4, 1, 1});
    auto* r = MakeRope(solver, {-1.5f, 1, 0}, Blueprint({{0, 0, 0}, {3, 0, 0}}));
    solver->collisionConstraintParameters.enabled = true;
    Steps(e, 5);
    EXPECT_FALSE(solver->collisionsApplied());  // waits for the push
    r->ResetParticles();
    solver->PushSolverParameters();
    EXPECT_TRUE(solver->collisionsApplied());
    Steps(e, 100);
    EXPECT_GT(MinY(Positions(r)), -0.05f);
    solver->collisionConstraintParameters.enabled = false;
    solver->PushSolverParameters();
    Steps(e, 60);
    EXPECT_LT(MaxY(Positions(r)), -1.0f);
}

TEST(RopeCollision, HoldsADynamicBody) {
    // Two-way: a heavy box dropped onto a rope pinned at both ends comes to rest on it. The box
    // may only move up and down, as a body balanced on one thin line would tip off it.
    Engine e;
    auto* solver = MakeSolver(true);
    auto bp = Blueprint({{0, 0, 0}, {1.5f, -0.5f, 0}, {3, 0, 0}});
    auto* r = MakeRope(solver, {-1.5f, 0, 0}, bp);
    Attach(r, r->transform(), bp->groups().front());
    Attach(r, r->transform(), bp->groups().back());
    Steps(e, 100);
    int mid = r->layout()->ParticleOf(bp->groups()[1].get());
    auto* box = MakeBox({0, 0.4f, 0}, {0.4f, 0.4f, 0.4f});
    auto* body = box->AddComponent<Rigidbody>();
    body->SetMass(5.0f);
    body->SetConstraints(RigidbodyConstraints::FreezeRotation |
                         RigidbodyConstraints::FreezePositionX |
                         RigidbodyConstraints::FreezePositionZ);
    Steps(e, 150);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 50; ++i) {
        Steps(e, 1);
        lo = std::min(lo, box->transform()->position().y);
        hi = std::max(hi, box->transform()->position().y);
    }
    float rope = Positions(r)[size_t(mid)].y;
    EXPECT_LT(hi - lo, 0.05f);           // settled
    EXPECT_GT(lo - 0.2f, rope - 0.05f);  // its bottom above the rope's lowest point
    EXPECT_LT(lo - 0.2f, rope + 0.3f);   // and on it, not hovering
}

TEST(RopeCollision, ResizedColliderUnderARestingRope) {
    // The box grows while the rope lies on it: the rope must meet the new shape, not a
    // remembered one (shapes rebuilt by the physics layer may reuse an address).
    Engine e;
    auto* solver = MakeSolver(true);
    auto* box = MakeBox({0, -0.5f, 0}, {4, 1, 4});
    auto* r = MakeRope(solver, {-1.5f, 0.3f, 0}, Blueprint({{0, 0, 0}, {3, 0, 0}}));
    Steps(e, 60);
    ASSERT_LT(MaxY(Positions(r)), 0.15f);
    box->GetComponent<BoxCollider>()->SetSize({4, 1.3f, 4});  // top from 0 to 0.15
    Steps(e, 60);
    EXPECT_GT(MinY(Positions(r)), 0.1f);
    EXPECT_LT(MaxY(Positions(r)), 0.3f);
}
