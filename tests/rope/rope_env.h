/*
 * Builds scenes in the order the rope code needs: a solver first, then a rope parented under it, a
 * blueprint that is already flushed, and attachments by particle group. The tests create an Engine
 * before calling these helpers, then advance it with Steps and read the result through Positions.
 * The returned component and object pointers are raw and are not the caller's to delete.
 */
#pragma once
// Small builders for rope tests: a solver object, rope objects under it, blueprints, boxes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "rope/particle_attachment.h"
#include "rope/rope.h"
#include "rope/rope_blueprint.h"
#include "rope/rope_solver.h"

namespace ropetest {

using engine::Vec3;

// Leaves the path dirty, so a caller adding to an existing blueprint has to flush it. Zero
// tangents keep the spans straight.
inline void AddPoint(rope::RopeBlueprint& bp, Vec3 p, const std::string& name,
                     uint32_t filter = rope::kFilterDefault) {
    bp.path.AddControlPoint(p, {}, {}, {0, 1, 0}, 9, 0.1f, 1, filter, {1, 1, 1, 1}, name);
}

// Blueprint through `points` (relative to the rope), flushed.
inline rope::RopeBlueprintPtr Blueprint(std::vector<Vec3> points,
                                        uint32_t filter = rope::kFilterDefault) {
    auto bp = std::make_shared<rope::RopeBlueprint>();
    for (size_t i = 0; i < points.size(); ++i)
        AddPoint(*bp, points[i], i == 0 ? "Start" : "p" + std::to_string(i), filter);
    // Flushed here so the layout is ready when a rope takes the blueprint. With default settings a
    // path of length 1 gives 11 particles.
    bp->path.FlushEvents();
    return bp;
}

inline rope::RopeSolver* MakeSolver(bool collisions = false) {
    auto* g = engine::GameObject::Create("Solver");
    // The collision flag must be in place before the solver becomes active. Changed later, it
    // would wait for PushSolverParameters.
    g->SetActive(false);
    auto* s = g->AddComponent<rope::RopeSolver>();
    s->collisionConstraintParameters.enabled = collisions;
    g->SetActive(true);
    return s;
}

// A null solver leaves the rope without a parent and so without particles; a null blueprint leaves
// it empty.
inline rope::Rope* MakeRope(rope::RopeSolver* solver, Vec3 at, rope::RopeBlueprintPtr bp = {}) {
    auto* g = engine::GameObject::Create("Rope", solver ? solver->transform() : nullptr);
    // Placed before the blueprint is set, because the particles start at world positions taken
    // from this transform.
    g->transform()->SetPosition(at);
    auto* r = g->AddComponent<rope::Rope>();
    if (bp) {
        r->SetBlueprint(bp);
        r->ResetParticles();
    }
    return r;
}

inline rope::ParticleAttachment* Attach(rope::Rope* r, engine::Transform* target,
                                        rope::ParticleGroupPtr group,
                                        rope::AttachmentType type = rope::AttachmentType::Static) {
    auto* a = r->gameObject()->AddComponent<rope::ParticleAttachment>();
    a->target = target;
    a->particleGroup = std::move(group);
    a->attachmentType = type;
    return a;
}

inline engine::GameObject* MakeBox(Vec3 center, Vec3 size, int layer = 0) {
    auto* g = engine::GameObject::Create("Box");
    g->SetLayer(layer);
    g->transform()->SetPosition(center);
    // The size is the full extent: height 1 centred at y = -0.5 puts the top at y = 0.
    g->AddComponent<engine::BoxCollider>()->SetSize(size);
    return g;
}

inline std::vector<Vec3> Positions(const rope::Rope* r) {
    std::vector<Vec3> out;
    // solverIndices also lists the spare pool slots, which read as the origin, so only the active
    // ones are taken.
    for (int i = 0; i < r->activeParticleCount(); ++i)
        out.push_back(r->solver()->GetParticlePosition(r->solverIndices()[size_t(i)]));
    return out;
}

inline float PolylineLength(const std::vector<Vec3>& p) {
    float l = 0;
    // Comparing i + 1 with the size avoids wrapping below zero on an empty list; fewer than two
    // points give length 0.
    for (size_t i = 0; i + 1 < p.size(); ++i) l += glm::distance(p[i], p[i + 1]);
    return l;
}

// Frames of one fixed step each.
inline void Steps(engine::Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Frame(0.02);
}

}  // namespace ropetest
