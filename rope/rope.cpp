/*
 * Keeps a rope registered with the solver above it and its layout matched to its blueprint. Join
 * is the centre: OnEnable, EnsureSolver, Load and ResetParticles go through it, and it moves the
 * rope between solver cores when the nearest one changes. The stored solver handle alone proves
 * nothing: core() also checks that the solver's core holds this rope, and the particle accessors
 * fall back to empty values when it does not.
 */
#include "rope/rope.h"

#include "rope/rope_solver.h"
#include "rope/rope_world.h"
#include "rope/solver_core.h"

namespace rope {

namespace {

RopeSolver* NearestSolver(engine::Transform* from) {
    for (engine::Transform* t = from; t; t = t->parent())
        for (auto* s : t->gameObject()->GetComponents<RopeSolver>())
            if (s->isActiveAndEnabled() && s->core()) return s;
    return nullptr;
}

}  // namespace

detail::SolverCore* Rope::core() const {
    RopeSolver* s = rt_.value.solver.Get();
    detail::SolverCore* c = s ? s->core() : nullptr;
    return c && c->Find(*this) ? c : nullptr;
}

RopeSolver* Rope::solver() const {
    return core() ? rt_.value.solver.Get() : nullptr;
}

int Rope::Join() {
    RopeSolver* want = isActiveAndEnabled() ? NearestSolver(transform()) : nullptr;
    RopeSolver* have = rt_.value.solver.Get();
    detail::SolverCore* haveCore = core();
    if (want && want == have && haveCore) return 1;
    // Leaves the old core before the handle is overwritten, since core() finds it through that
    // handle.
    if (haveCore) haveCore->Remove(*this);
    rt_.value.solver = engine::Handle<RopeSolver>(want);
    if (!want) return 0;
    if (blueprint_ && !rt_.value.layout) {
        rt_.value.layout = blueprint_->layout();
        rt_.value.loadedVersion = blueprint_->version();
    }
    want->core()->Build(*this);
    return 2;
}

bool Rope::EnsureSolver() {
    return Join() != 0;
}

void Rope::Load() {
    rt_.value.layout = blueprint_ ? blueprint_->layout() : nullptr;
    // Read after layout(), which may generate and raise the version; the old number would make the
    // next ResetParticles load again.
    rt_.value.loadedVersion = blueprint_ ? blueprint_->version() : 0;
    // A result of 2 means Join has just built the rope from the new layout, so only a rope that
    // stayed put needs building here.
    if (Join() == 1) core()->Build(*this);
}

void Rope::SetBlueprint(RopeBlueprintPtr bp) {
    blueprint_ = std::move(bp);
    Load();
}

void Rope::ResetParticles() {
    if (blueprint_ && (!rt_.value.layout || blueprint_->version() != rt_.value.loadedVersion)) {
        Load();
        return;
    }
    if (Join() == 1) core()->Reset(*this);
}

float Rope::restLength() const {
    return rt_.value.layout ? rt_.value.layout->restLength : 0.0f;
}

int Rope::activeParticleCount() const {
    detail::SolverCore* c = core();
    const detail::RopeBody* rb = c ? c->Find(*this) : nullptr;
    return rb && rb->body ? int(rb->layout->particles.size()) : 0;
}

const std::vector<int>& Rope::solverIndices() const {
    static const std::vector<int> kNone;
    detail::SolverCore* c = core();
    const detail::RopeBody* rb = c ? c->Find(*this) : nullptr;
    return rb && rb->body ? rb->solverIndices : kNone;
}

void Rope::OnEnable() {
    RopeWorld::Get().Add(this);
    if (blueprint_ && !rt_.value.layout) {
        rt_.value.layout = blueprint_->layout();
        rt_.value.loadedVersion = blueprint_->version();
    }
    Join();
}

void Rope::OnDisable() {
    if (auto* w = RopeWorld::Find()) w->Remove(this);
    if (detail::SolverCore* c = core()) c->Remove(*this);
}

}  // namespace rope
