/*
 * Holds the triangle data of a mesh collider and reports shape changes to the base class. Raw
 * arrays and primitive names both end in the shared-pointer SetMesh, which validates the data, and
 * geometry() then describes the result as hull or triangle mesh.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    const char* why = nullptr;
    // A null mesh skips the check and clears the shape without a warning.
    if (mesh && !mesh->Valid(&why)) {
        Log::Warn("MeshCollider '{}': mesh refused ({}); the collider has no shape",
                  gameObject() ? gameObject()->name() : "", why);
        mesh = nullptr;
    }
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    auto m = std::make_shared<CollisionMesh>();
    m->vertices = std::move(vertices);
    m->indices = std::move(indices);
    SetMesh(std::shared_ptr<const CollisionMesh>(std::move(m)));
}

void MeshCollider::SetPrimitive(const std::string& name) {
    auto m = CollisionMesh::Primitive(name);
    if (!m) {
        Log::Warn("MeshCollider '{}': no primitive named '{}'",
                  gameObject() ? gameObject()->name() : "", name);
        // An unknown name keeps the previous mesh, unlike invalid data, which removes it.
        return;
    }
    SetMesh(std::move(m));
}

void MeshCollider::SetConvex(bool on) {
    // Setting the same value again must not trigger another shape change.
    if (convex_ == on) return;
    convex_ = on;
    ShapeChanged();
}

ColliderGeometry MeshCollider::geometry() const {
    ColliderGeometry g;
    g.kind = convex_ ? ColliderGeometry::Kind::ConvexMesh : ColliderGeometry::Kind::TriangleMesh;
    g.mesh = mesh_;
    return g;
}

}  // namespace engine
