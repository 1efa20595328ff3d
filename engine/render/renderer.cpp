/*
 * Keeps a renderer's material slots, its registration with the render service, and the turning of
 * slots into draws. Slot 0 is copied on demand, and a flag records whether the current copy is
 * private, so whatever replaces slot 0 must clear that flag.
 */
#include "engine/render/renderer.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/render_service.h"

namespace engine {

void Renderer::SetMaterials(std::vector<MaterialPtr> m) {
    materials_ = std::move(m);
    // The incoming slot 0 may be shared with other renderers, so the next material() call copies
    // again, even when the list came from this renderer's own materials().
    ownsSlot0_.value = false;
}

MaterialPtr Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

MaterialPtr Renderer::material() {
    if (materials_.empty()) return nullptr;
    // A null slot 0 leaves the flag unset and returns null.
    if (!ownsSlot0_.value && materials_[0]) {
        materials_[0] = std::make_shared<Material>(*materials_[0]);
        ownsSlot0_.value = true;
    }
    return materials_[0];
}

void Renderer::SetMaterial(MaterialPtr m) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = std::move(m);
    ownsSlot0_.value = false;
}

MaterialPtr Renderer::GetMaterial(int slot) const {
    if (slot < 0 || slot >= int(materials_.size())) {
        Log::Warn("renderer on '{}': material slot {} out of range (has {})",
                  gameObject() ? gameObject()->name() : "?", slot, materials_.size());
        return nullptr;
    }
    return materials_[size_t(slot)];
}

void Renderer::SetMaterial(int slot, MaterialPtr m) {
    if (slot < 0 || slot >= int(materials_.size())) {
        Log::Warn("renderer on '{}': material slot {} out of range (has {})",
                  gameObject() ? gameObject()->name() : "?", slot, materials_.size());
        return;
    }
    materials_[size_t(slot)] = std::move(m);
    if (slot == 0) ownsSlot0_.value = false;
}

void Renderer::OnEnable() {
    Engine::Get().Service<RenderService>().AddRenderer(this);
}
void Renderer::OnDisable() {
    // Looks the service up without requiring it, so disabling does nothing when there is none.
    if (auto* s = Engine::Get().FindService<RenderService>()) s->RemoveRenderer(this);
}

void Renderer::EmitSlots(const std::shared_ptr<const Mesh>& mesh, const glm::mat4& model,
                         std::vector<DrawItem>& out, bool cullBack) const {
    if (!mesh || mesh->indexCount() == 0) return;
    int subs = mesh->subMeshCount();
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (!materials_[i]) continue;
        DrawItem d;
        d.mesh = mesh;
        // With two sub-meshes and three materials the draws use sub-meshes 0, 1 and 1; with one
        // material, sub-mesh 1 is not drawn.
        d.subMesh = std::min(int(i), subs - 1);
        // A bare pointer: the slot must keep the material alive while the draw is in use.
        d.material = materials_[i].get();
        d.model = model;
        d.sortingOrder = sortingOrder;
        d.cullBack = cullBack;
        d.castShadows = castShadows;
        d.receiveShadows = receiveShadows;
        out.push_back(std::move(d));
    }
}

}  // namespace engine
