/*
 * Tells the component registry how to build the rope components by name and which of their values
 * can be set from data. Plain members are bound as fields, while values that sit in nested
 * parameter structs or need converting go through setters.
 */
#include "rope/install.h"

#include "engine/core/component_registry.h"
#include "rope/particle_attachment.h"
#include "rope/rope.h"
#include "rope/rope_markers.h"
#include "rope/rope_renderer.h"
#include "rope/rope_solver.h"

namespace rope {

void InstallRope() {
    auto& reg = engine::ComponentRegistry::Get();
    reg.Register<Rope>("Rope")
        .Field("stretchStiffness", &Rope::stretchStiffness)
        .Field("bendStiffness", &Rope::bendStiffness);
    // The solver's values live inside its parameter structs, which a member pointer of RopeSolver
    // does not reach, so small functions write them.
    reg.Register<RopeSolver>("RopeSolver")
        .Setter<engine::Vec3>(
            "gravity", [](RopeSolver& s, const engine::Vec3& v) { s.parameters.gravity = v; })
        .Setter<float>("damping", [](RopeSolver& s, const float& v) { s.parameters.damping = v; })
        .Setter<int>("iterations", [](RopeSolver& s, const int& v) { s.parameters.iterations = v; })
        .Setter<bool>("collisions", [](RopeSolver& s, const bool& v) {
            s.collisionConstraintParameters.enabled = v;
        });
    reg.Register<ParticleAttachment>("ParticleAttachment")
        .Field("target", &ParticleAttachment::target)
        .Setter<int>("attachmentType", [](ParticleAttachment& a, const int& v) {
            // Only 1 selects Dynamic; other numbers, such as 0 or 2, fall back to Static, so the
            // enum never holds an undefined value.
            a.attachmentType = v == 1 ? AttachmentType::Dynamic : AttachmentType::Static;
        });
    reg.Register<RopeRenderer>("RopeRenderer")
        .Field("sides", &RopeRenderer::sides)
        .Field("smoothing", &RopeRenderer::smoothing)
        .Field("thicknessScale", &RopeRenderer::thicknessScale);
    reg.Register<RopeRigidbody>("RopeRigidbody").Field("influence", &RopeRigidbody::influence);
    reg.Register<RopeCollider>("RopeCollider");
}

}  // namespace rope
