#pragma once
// A mesh deformed by bone transforms: each vertex follows up to four bones by weight, through
// the mesh's bind poses. Skinning runs on the CPU once per frame that draws it, into a mesh in
// world space (the fighters are a few hundred vertices). Without bones or weights the mesh is
// drawn rigidly with this object's transform.
#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer final : public Renderer {
  public:
    ENGINE_COMPONENT(SkinnedMeshRenderer)

    MeshPtr sharedMesh;
    std::vector<Handle<Transform>> bones;  // index = bone index of the weights and bind poses
    Handle<Transform> rootBone;

    // Writes the current deformed mesh (world space) into `out`; false when it cannot skin
    // (no mesh, no weights, or bones missing), leaving `out` untouched.
    bool BakeMesh(Mesh& out) const;

    Bounds worldBounds() const override;
    void CollectDraws(const DrawContext& ctx, std::vector<DrawItem>& out) override;

  private:
    bool CanSkin() const;
    // The skinned result of the current frame, reused by every camera that frame.
    Fresh<std::shared_ptr<Mesh>> skinned_;
    Fresh<int> skinnedFrame_;
    Fresh<bool> warned_;
};

}  // namespace engine
