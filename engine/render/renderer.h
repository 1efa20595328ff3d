#pragma once
// Base of everything a camera draws. A renderer has an array of material slots: reading it
// returns a copy, writing it replaces it; slot 0 is `material`. An out-of-range slot is logged
// and changes nothing. A renderer joins its engine's render service while it is enabled and
// active.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/material.h"
#include "engine/render/bounds.h"
#include "engine/render/draw_item.h"

namespace engine {

class Renderer : public Component {
  public:
    std::vector<MaterialPtr> materials() const { return materials_; }
    void SetMaterials(std::vector<MaterialPtr> m);
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> m) { SetMaterials(std::move(m)); }
    // Slot 0 as shared with other renderers (null when there are no slots).
    MaterialPtr sharedMaterial() const;
    void SetSharedMaterial(MaterialPtr m) { SetMaterial(std::move(m)); }
    // Slot 0 as this renderer's own copy: the first call copies a shared material, so changes
    // do not reach other renderers that use the same asset. Null when there are no slots.
    MaterialPtr material();
    // Sets slot 0 (adding it when the array is empty).
    void SetMaterial(MaterialPtr m);
    MaterialPtr GetMaterial(int slot) const;
    void SetMaterial(int slot, MaterialPtr m);
    int materialCount() const { return int(materials_.size()); }

    // Within a render queue, lower orders draw first.
    int sortingOrder = 0;
    // Into the shadow map of a light with shadows (opaque draws only), and shaded by it.
    bool castShadows = true;
    bool receiveShadows = true;

    // World-space bounds used for culling; empty means "always draw".
    virtual Bounds worldBounds() const { return {}; }
    // Adds this renderer's draws for one camera.
    virtual void CollectDraws(const DrawContext& ctx, std::vector<DrawItem>& out) = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Emits one draw per material slot; slot i uses sub-mesh i, extra slots draw the last
    // sub-mesh again. Null slots draw nothing.
    void EmitSlots(const std::shared_ptr<const Mesh>& mesh, const glm::mat4& model,
                   std::vector<DrawItem>& out, bool cullBack = true) const;

  private:
    std::vector<MaterialPtr> materials_;
    // Slot 0 already copied for this renderer; not carried into clones.
    Fresh<bool> ownsSlot0_;
};

}  // namespace engine
