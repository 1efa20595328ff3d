#pragma once
// Owns the particles of the ropes below it: each rope is a btSoftBody in the physics layer's
// soft-rigid world, stepping with the rigid bodies at every fixed step. Parameters edited in
// the public fields take effect when PushSolverParameters is called (and when the solver is
// enabled).
//
// Collisions of rope particles with the scene's colliders (Bullet's soft-rigid collision, with
// the rope's collision filter as broadphase group and mask) are off unless switched on.
#include <memory>

#include "engine/core/game_object.h"

namespace rope {

namespace detail {
class SolverCore;
}

struct SolverParameters {
    engine::Vec3 gravity{0.0f, -9.81f, 0.0f};  // world space, per solver
    float damping = 0.0f;                      // 0..1: share of particle velocity lost per step
    int iterations = 20;                       // constraint passes per step (1..200)
};

struct CollisionConstraintParameters {
    bool enabled = false;
};

class RopeSolver : public engine::Component {
  public:
    ENGINE_COMPONENT(RopeSolver)

    SolverParameters parameters;
    CollisionConstraintParameters collisionConstraintParameters;

    // Applies the public fields to every rope of this solver (non-finite values are logged and
    // the previous ones kept).
    void PushSolverParameters();
    const SolverParameters& appliedParameters() const;
    bool collisionsApplied() const;

    // World position of the particle in solver slot `solverIndex`; a spare or free slot reads
    // (0, 0, 0), an index out of range too (with a log line).
    engine::Vec3 GetParticlePosition(int solverIndex) const;
    engine::Vec3 GetParticleVelocity(int solverIndex) const;
    // Number of solver slots (simulated, spare and free).
    int slotCount() const;
    int ropeCount() const;

    void OnEnable() override;
    void OnDisable() override;

    // Internal: the simulation state, while enabled.
    detail::SolverCore* core() const { return core_.value.get(); }

  private:
    engine::Fresh<std::shared_ptr<detail::SolverCore>> core_;
};

}  // namespace rope
