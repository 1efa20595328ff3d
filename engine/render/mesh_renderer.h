#pragma once
// Static meshes: a MeshFilter holds the mesh (shared, so many objects can show one mesh) and
// the MeshRenderer on the same object draws it with its material slots.
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshFilter final : public Component {
  public:
    ENGINE_COMPONENT(MeshFilter)
    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr m) { mesh_ = std::move(m); }
    const MeshPtr& sharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshPtr m) { mesh_ = std::move(m); }

  private:
    MeshPtr mesh_;
};

class MeshRenderer final : public Renderer {
  public:
    ENGINE_COMPONENT(MeshRenderer)
    Bounds worldBounds() const override;
    void CollectDraws(const DrawContext& ctx, std::vector<DrawItem>& out) override;
};

}  // namespace engine
