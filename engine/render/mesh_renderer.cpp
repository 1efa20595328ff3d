/*
 * Draws the mesh held by the MeshFilter on the same object, placed by the object's transform.
 * Without a filter or mesh, the bounds are empty and nothing is emitted.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"

namespace engine {

Bounds MeshRenderer::worldBounds() const {
    auto* f = gameObject()->GetComponent<MeshFilter>();
    if (!f || !f->mesh()) return {};
    return f->mesh()->bounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::CollectDraws(const DrawContext&, std::vector<DrawItem>& out) {
    auto* f = gameObject()->GetComponent<MeshFilter>();
    if (!f || !f->mesh()) return;
    EmitSlots(f->mesh(), transform()->localToWorldMatrix(), out);
}

}  // namespace engine
