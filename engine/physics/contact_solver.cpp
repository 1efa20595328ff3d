/*
 * Adjusts contact points right before Bullet solves them. solveGroup runs Prepare over the
 * manifolds it was handed and then calls the base solver, which reads the edited points. For each
 * point Prepare looks up the two collider materials and mixes them, then limits the error
 * reduction by the lower depenetration limit of the two objects.
 */
#include "engine/physics/contact_solver.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/world_records.h"

namespace engine::physics_detail {
namespace {

// The material of the collider a contact point belongs to; null for foreign objects.
const PhysicMaterial* MaterialOf(const btCollisionObject* o, int index) {
    const ColliderRec* r = RecordOf(o, index);
    return r ? &r->material : nullptr;
}

float MaxDepenetration(const btCollisionObject* o) {
    // The user pointer is a BodyRec only under this tag, so the tag must be checked before the
    // cast. Infinity means no limit and drops out of the min in Prepare.
    if (o->getUserIndex() != PhysicsWorld::kBodyTag) return INFINITY;
    return static_cast<const BodyRec*>(o->getUserPointer())->maxDepenetration;
}

float Combine(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
    // When the modes differ, the one with the larger enum value wins, so the order of
    // PhysicMaterialCombine matters. Frictions 0.4 and 0.8 give 0.6 under Average and 0.32 under
    // Multiply.
    switch (std::max(ma, mb)) {
        case PhysicMaterialCombine::Average:
            return 0.5f * (a + b);
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return 0.5f * (a + b);
}

void Prepare(btPersistentManifold& m, const btContactSolverInfo& info) {
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    const float depen = std::min(MaxDepenetration(o0), MaxDepenetration(o1));
    const bool clamp = std::isfinite(depen);
    for (int i = 0; i < m.getNumContacts(); ++i) {
        btManifoldPoint& p = m.getContactPoint(i);
        const PhysicMaterial* a = MaterialOf(o0, p.m_index0);
        const PhysicMaterial* b = MaterialOf(o1, p.m_index1);
        // With a foreign object on one side the values Bullet combined itself stay in place.
        if (a && b) {
            p.m_combinedFriction =
                Combine(a->friction, b->friction, a->frictionCombine, b->frictionCombine);
            p.m_combinedRestitution =
                Combine(a->bounciness, b->bounciness, a->bounceCombine, b->bounceCombine);
        }
        const float depth = -float(p.getDistance());
        // Requiring a positive depth also keeps the division below away from zero. With a limit of
        // 1, a step of 0.02 and a depth of 0.5, the factor is at most 0.04, and 0.5 * 0.04 / 0.02
        // is a speed of 1.
        if (clamp && depth > 0.0f) {
            // The solver pushes an overlap apart at depth * erp / dt; cap that speed.
            float erp = std::min(float(info.m_erp2), depen * float(info.m_timeStep) / depth);
            p.m_contactERP = erp;
            p.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP;
        } else {
            // Manifold points persist between steps, so a flag left from an earlier step would
            // keep applying its old factor.
            p.m_contactPointFlags &= ~BT_CONTACT_FLAG_HAS_CONTACT_ERP;
        }
    }
}

}  // namespace

btScalar ContactSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                   btPersistentManifold** manifolds, int numManifolds,
                                   btTypedConstraint** constraints, int numConstraints,
                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                   btDispatcher* dispatcher) {
    for (int i = 0; i < numManifolds; ++i) Prepare(*manifolds[i], info);
    return btSequentialImpulseConstraintSolver::solveGroup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer,
        dispatcher);
}

}  // namespace engine::physics_detail
