/*
 * Forwards the solver's public calls to a simulation core that exists only between OnEnable and
 * OnDisable. While there is none, getters answer with the public fields or zeros, and
 * PushSolverParameters does nothing.
 */
#include "rope/rope_solver.h"

#include "rope/rope_world.h"
#include "rope/solver_core.h"

namespace rope {

void RopeSolver::PushSolverParameters() {
    if (auto* c = core()) c->Apply(parameters, collisionConstraintParameters.enabled);
}

const SolverParameters& RopeSolver::appliedParameters() const {
    return core() ? core()->applied() : parameters;
}

bool RopeSolver::collisionsApplied() const {
    return core() ? core()->collisions() : collisionConstraintParameters.enabled;
}

engine::Vec3 RopeSolver::GetParticlePosition(int solverIndex) const {
    return core() ? core()->Position(solverIndex) : engine::Vec3(0.0f);
}

engine::Vec3 RopeSolver::GetParticleVelocity(int solverIndex) const {
    return core() ? core()->Velocity(solverIndex) : engine::Vec3(0.0f);
}

int RopeSolver::slotCount() const {
    return core() ? core()->slotCount() : 0;
}

int RopeSolver::ropeCount() const {
    return core() ? core()->ropeCount() : 0;
}

void RopeSolver::OnEnable() {
    core_.value = std::make_shared<detail::SolverCore>(*this);
    RopeWorld::Get().Add(this);
}

void RopeSolver::OnDisable() {
    if (auto* w = RopeWorld::Find()) w->Remove(this);
    // Without a core this solver is skipped by the ropes' search, so on their next Join they look
    // for another one further up.
    core_.value.reset();
}

}  // namespace rope
