#pragma once
// Bullet's sequential impulse solver, with two things done to every contact point just before
// it is solved: the materials of the two colliders are combined (friction, bounciness), and a
// body's maximum depenetration velocity caps the speed at which the point's overlap is pushed
// apart (through the point's error reduction). A point keeps its combined materials while it
// lives, so they are combined once, when it is new, unless materials or shapes changed since
// the last step (then every point again). Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace engine::physics_detail {

class ContactSolver final : public btSequentialImpulseConstraintSolver {
  public:
    // A collider's material or a Bullet object's shapes changed: points may stand for other
    // materials now.
    void MaterialsChanged() { ++materials_; }
    // Before each world step.
    void BeginStep() {
        recombineAll_ = materials_ != seen_;
        seen_ = materials_;
    }
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

  private:
    uint64_t materials_ = 0, seen_ = 0;
    bool recombineAll_ = true;
};

}  // namespace engine::physics_detail
