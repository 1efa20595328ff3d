/*
 * Rebuilds the tube mesh from the rope's live particles. Rebuild reads their world positions
 * through the solver, brings them into this object's space, smooths them and extrudes the result
 * at the mean particle radius. Without a rope in a solver the point list stays empty.
 */
#include "rope/rope_renderer.h"

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "rope/rope.h"
#include "rope/rope_solver.h"
#include "rope/rope_world.h"
#include "rope/tube_path.h"

namespace rope {

void RopeRenderer::Rebuild() {
    auto* go = gameObject();
    auto* filter = go->GetComponent<engine::MeshFilter>();
    if (!filter) {
        if (!warned_.value)
            engine::Log::Warn("rope renderer on '{}': no MeshFilter to draw into", go->name());
        warned_.value = true;
        return;
    }
    Rope* rope = go->GetComponent<Rope>();
    RopeSolver* solver = rope ? rope->solver() : nullptr;
    std::vector<engine::Vec3> local;
    float radius = 0.0f;
    if (solver && rope->layout()) {
        int n = rope->activeParticleCount();
        const auto& idx = rope->solverIndices();
        const auto& parts = rope->layout()->particles;
        local.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            local.push_back(
                transform()->InverseTransformPoint(solver->GetParticlePosition(idx[size_t(i)])));
            radius += parts[size_t(i)].radius;
        }
        if (n) radius /= float(n);
    }
    // Unchanged points keep the current mesh, which spares a resting rope the extrusion; the tube
    // settings are not part of this comparison.
    if (local == last_.value && filter->mesh()) return;
    last_.value = local;
    std::vector<engine::Vec3> path = SmoothPath(local, smoothing);
    if (path.size() < 2) {
        // An empty mesh replaces the old tube, so none lingers after the rope leaves its solver.
        filter->SetMesh(std::make_shared<engine::Mesh>());
        return;
    }
    filter->SetMesh(engine::Mesh::Tube(path, radius * thicknessScale, sides, true));
}

void RopeRenderer::OnEnable() {
    last_.value.clear();
    RopeWorld::Get().Add(this);
}

void RopeRenderer::OnDisable() {
    if (auto* w = RopeWorld::Find()) w->Remove(this);
}

}  // namespace rope
