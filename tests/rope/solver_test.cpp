/*
 * Covers the life of ropes inside a solver: getting particle slots, stepping, attachments,
 * parameter changes, resets, disabling and cloning. A rope asks its solver for particles through
 * solverIndices, whose entries are slots in the solver and not positions along the rope. Changes
 * to a blueprint or to solver parameters do not reach the simulation by themselves: the first
 * needs SetBlueprint or ResetParticles, the second PushSolverParameters.
 */
#include <gtest/gtest.h>

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "tests/rope/rope_env.h"

using namespace engine;
using namespace ropetest;
using rope::AttachmentType;

namespace {

// Asks Bullet directly, so the tests see what is really in the physics world and not what the
// solver reports. Each rope in a solver accounts for one soft body.
int SoftBodies() {
    return PhysicsWorld::Get().bulletWorld()->getSoftBodyArray().size();
}

}  // namespace

TEST(RopeSolver, BuildsAtOnceAndReadsPositionsByIndex) {
    Engine e;
    auto* solver = MakeSolver();
    auto bp = Blueprint({{0, 0, 0}, {1, 0, 0}});
    auto* r = MakeRope(solver, {2, 3, 0});
    // Setting the blueprint is enough to build here; no reset or step follows.
    r->SetBlueprint(bp);
    // Valid before any step: the caller reads them on the next line.
    EXPECT_EQ(r->solver(), solver);
    EXPECT_EQ(r->activeParticleCount(), 11);
    EXPECT_FLOAT_EQ(r->restLength(), 1.0f);
    // The 11 active particles are followed by 100 spare slots, 111 in total, so index 10 is the
    // far end and index 11 the first spare.
    ASSERT_EQ(r->solverIndices().size(), size_t(11 + bp->pooledParticles));
    EXPECT_EQ(solver->GetParticlePosition(r->solverIndices()[0]), Vec3(2, 3, 0));
    EXPECT_NEAR(glm::distance(solver->GetParticlePosition(r->solverIndices()[10]), Vec3(3, 3, 0)),
                0.0f, 1e-5f);
    // Spare slots read as the origin.
    EXPECT_EQ(solver->GetParticlePosition(r->solverIndices()[11]), Vec3(0.0f));
    EXPECT_EQ(SoftBodies(), 1);
}

TEST(RopeSolver, RopesGetDistinctSlots) {
    Engine e;
    auto* solver = MakeSolver();
    auto* a = MakeRope(solver, {0, 0, 0}, Blueprint({{0, 0, 0}, {1, 0, 0}}));
    auto* b = MakeRope(solver, {0, 5, 0}, Blueprint({{0, 0, 0}, {2, 0, 0}}));
    std::set<int> seen;
    // insert reports false for a value already present. Both loops share one set, so this catches
    // repeats within a rope as well as between ropes, spare slots included.
    for (int i : a->solverIndices()) EXPECT_TRUE(seen.insert(i).second);
    for (int i : b->solverIndices()) EXPECT_TRUE(seen.insert(i).second);
    EXPECT_EQ(solver->GetParticlePosition(b->solverIndices()[0]), Vec3(0, 5, 0));
    EXPECT_EQ(solver->ropeCount(), 2);
}

TEST(RopeSolver, GrowingRopeKeepsItsSlotsWithinThePool) {
    Engine e;
    auto* solver = MakeSolver();
    auto bp = Blueprint({{0, 0, 0}, {1, 0, 0}});
    auto* r = MakeRope(solver, {0, 0, 0}, bp);
    int first = r->solverIndices()[0];
    AddPoint(*bp, {2, 0, 0}, "Hook end2");
    bp->path.FlushEvents();
    // Setting the same blueprint again picks up its new layout. Growing from 11 to 21 particles
    // fits in the 111 slots already held, so the first index must not move.
    r->SetBlueprint(bp);
    EXPECT_EQ(r->activeParticleCount(), 21);
    EXPECT_EQ(r->solverIndices()[0], first);
}

TEST(RopeSolver, OutOfRangeIndexReadsOriginWithALogLine) {
    Engine e;
    auto* solver = MakeSolver();
    int problems = Log::ProblemCount();
    EXPECT_EQ(solver->GetParticlePosition(12345), Vec3(0.0f));
    EXPECT_EQ(solver->GetParticlePosition(-1), Vec3(0.0f));
    // Each bad read counts separately, hence two.
    EXPECT_EQ(Log::ProblemCount(), problems + 2);
}

TEST(RopeSolver, RopeOutsideASolverJoinsOnceMovedUnderOne) {
    Engine e;
    auto* solver = MakeSolver();
    auto* r = MakeRope(nullptr, {0, 0, 0}, Blueprint({{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(r->solver(), nullptr);
    EXPECT_EQ(r->activeParticleCount(), 0);
    EXPECT_TRUE(r->solverIndices().empty());
    EXPECT_FLOAT_EQ(r->restLength(), 1.0f);  // the layout is known all the same
    r->transform()->SetParent(solver->transform());
    // Reparenting is followed by a step before the rope is expected to have joined.
    Steps(e, 1);
    EXPECT_EQ(r->solver(), solver);
    EXPECT_EQ(r->activeParticleCount(), 11);
}

TEST(RopeSolver, DisabledOrDestroyedRopeLeavesTheWorld) {
    Engine e;
    auto* solver = MakeSolver();
    auto* a = MakeRope(solver, {0, 0, 0}, Blueprint({{0, 0, 0}, {1, 0, 0}}));
    auto* b = MakeRope(solver, {0, 1, 0}, Blueprint({{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(SoftBodies(), 2);
    // Switching an object off or on changes the world immediately, whereas the destroyed rope
    // below is only checked after a step.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(SoftBodies(), 1);
    Destroy(b->gameObject());
    Steps(e, 1);
    EXPECT_EQ(SoftBodies(), 0);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(SoftBodies(), 1);
    Steps(e, 1);
    solver->gameObject()->SetActive(false);
    EXPECT_EQ(SoftBodies(), 0);
    // The rope is still active itself, but it must let go of a solver that has been switched off.
    EXPECT_EQ(a->solver(), nullptr);
}

TEST(RopeSolver, PinnedAtBothEndsSagsAndKeepsItsRestLength) {
    Engine e;
    auto* solver = MakeSolver();
    // Longer than the gap between its ends, so it can hang.
    auto bp = Blueprint({{0, 0, 0}, {1, -0.6f, 0}, {2, 0, 0}});
    auto* r = MakeRope(solver, {0, 5, 0}, bp);
    // The rope's own transform stays still, so each end is held where it started, at its own
    // offset from that transform.
    Attach(r, r->transform(), bp->groups().front());
    Attach(r, r->transform(), bp->groups().back());
    // Two spans of about 1.166 give roughly 2.33 of rope across a gap of 2.
    float rest = r->restLength();
    // Six simulated seconds, enough for the swing to die down before the length and speed are
    // measured.
    Steps(e, 300);
    auto p = Positions(r);
    EXPECT_NEAR(glm::distance(p.front(), Vec3(0, 5, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(p.back(), Vec3(2, 5, 0)), 0.0f, 1e-5f);
    EXPECT_LT(p[p.size() / 2].y, 5.0f - 0.5f);  // it sags
    float length = PolylineLength(p);
    EXPECT_NEAR(length / rest, 1.0f, 0.02f);
    // At rest by now.
    EXPECT_LT(glm::length(solver->GetParticleVelocity(r->solverIndices()[p.size() / 2])), 0.05f);
}

TEST(RopeSolver, StaticAttachmentFollowsItsTarget) {
    Engine e;
    auto* solver = MakeSolver();
    auto* hook = GameObject::Create("Hook");
    // The hook sits exactly on the rope's first particle, so the attachment has no offset. That is
    // why the later quarter turn must leave the particle in place.
    hook->transform()->SetPosition({0, 2, 0});
    auto bp = Blueprint({{0, 0, 0}, {0, -1, 0}});
    auto* r = MakeRope(solver, {0, 2, 0}, bp);
    Attach(r, hook->transform(), bp->groups().front());
    Steps(e, 5);
    hook->transform()->SetPosition({3, 4, 0});
    Steps(e, 1);
    EXPECT_NEAR(glm::distance(Positions(r).front(), Vec3(3, 4, 0)), 0.0f, 1e-5f);
    hook->transform()->SetEulerAngles({0, 0, 90});
    Steps(e, 1);
    EXPECT_NEAR(glm::distance(Positions(r).front(), Vec3(3, 4, 0)), 0.0f, 1e-5f);
}

TEST(RopeSolver, UnattachedRopeFallsUnderItsSolversGravity) {
    Engine e;
    auto* solver = MakeSolver();
    auto* r = MakeRope(solver, {0, 0, 0}, Blueprint({{0, 0, 0}, {1, 0, 0}}));
    // Half a second of free fall covers about 1.2 units, past the -1 limit.
    Steps(e, 25);
    EXPECT_LT(Positions(r)[5].y, -1.0f);
    // Zero gravity, pushed: a reset rope stays put.
    solver->parameters.gravity = {0, 0, 0};
    Steps(e, 1);
    r->ResetParticles();
    Steps(e, 5);
    // Gravity has been changed but not applied, so five steps still drop the rope by nearly 0.06.
    EXPECT_LT(Positions(r)[5].y, -0.05f);  // not pushed yet
    // Undoes the fall and its speed; otherwise the rope would keep drifting after gravity is gone.
    r->ResetParticles();
    solver->PushSolverParameters();
    Steps(e, 25);
    EXPECT_NEAR(Positions(r)[5].y, 0.0f, 1e-5f);
}

TEST(RopeSolver, BadParametersAreLoggedAndTheOldOnesKept) {
    Engine e;
    auto* solver = MakeSolver();
    solver->parameters.gravity = {0, std::numeric_limits<float>::quiet_NaN(), 0};
    solver->parameters.damping = 5;
    solver->parameters.iterations = -3;
    int problems = Log::ProblemCount();
    solver->PushSolverParameters();
    // Three bad values are pushed together, but only one problem is counted.
    EXPECT_EQ(Log::ProblemCount(), problems + 1);
    // Only the gravity falls back to its earlier value. Damping 5 is brought down to 1 and
    // iterations -3 up to 1.
    EXPECT_EQ(solver->appliedParameters().gravity, Vec3(0, -9.81f, 0));
    EXPECT_FLOAT_EQ(solver->appliedParameters().damping, 1.0f);
    EXPECT_EQ(solver->appliedParameters().iterations, 1);
}

TEST(RopeSolver, FlushedBlueprintIsPickedUpByReset) {
    // Closing a rope back to its start: add a point, flush, reset, no re-assignment.
    Engine e;
    auto* solver = MakeSolver();
    auto bp = Blueprint({{0, 0, 0}, {1, 0, 0}});
    auto* r = MakeRope(solver, {0, 0, 0}, bp);
    AddPoint(*bp, {0, 0, 0}, "End");
    bp->path.FlushEvents();
    // The flush alone leaves the rope on its old layout; the reset is what moves it to the new
    // one.
    EXPECT_FLOAT_EQ(r->restLength(), 1.0f);
    r->ResetParticles();
    EXPECT_FLOAT_EQ(r->restLength(), 2.0f);
    // Ten links out and ten back make 21 particles. \"End\" lies on top of \"Start\" but keeps its
    // own particle, since the two are not neighbours along the path.
    EXPECT_EQ(r->activeParticleCount(), 21);
}

TEST(RopeSolver, ClonedRopeBuildsItsOwnBody) {
    Engine e;
    auto* solver = MakeSolver();
    auto* r = MakeRope(solver, {0, 0, 0}, Blueprint({{0, 0, 0}, {1, 0, 0}}));
    auto* copy = Instantiate(r, solver->transform());
    EXPECT_EQ(SoftBodies(), 2);
    // The copy shares the blueprint object, while its slots and soft body are its own.
    EXPECT_EQ(copy->blueprint(), r->blueprint());
    EXPECT_NE(copy->solverIndices()[0], r->solverIndices()[0]);
}
