#pragma once
// A collider from triangle data. Convex ones become the convex hull of the vertices and may be
// part of any body. Non-convex ones are exact triangle meshes for static and kinematic use; on
// a moving (dynamic) body the hull is used instead, with one log line.
#include "engine/physics/collider.h"

namespace engine {

class MeshCollider final : public Collider {
  public:
    ENGINE_COMPONENT(MeshCollider)

    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
    // Invalid data (see CollisionMesh::Valid) is logged and the collider keeps no shape.
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    // One of CollisionMesh::Primitive's names; an unknown name is logged and ignored.
    void SetPrimitive(const std::string& name);

    bool convex() const { return convex_; }
    void SetConvex(bool on);

    ColliderGeometry geometry() const override;

  private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
