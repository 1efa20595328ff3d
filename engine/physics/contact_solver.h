#pragma once
// Bullet's sequential impulse solver, with two things done to every contact point just before
// it is solved: the materials of the two colliders are combined (friction, bounciness), and a
// body's maximum depenetration velocity caps the speed at which the point's overlap is pushed
// apart (through the point's error reduction). Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class ContactSolver final : public btSequentialImpulseConstraintSolver {
  public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;
};

}  // namespace engine::physics_detail
