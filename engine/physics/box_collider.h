/*
 * A box collider that keeps a centre and a size, by default 1 on each axis at the origin, and
 * reports them as box geometry.
 */
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    ENGINE_COMPONENT(BoxCollider)

    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    Vec3 size() const { return size_; }
    void SetSize(Vec3 s);  // each component clamped to kMinExtent

    ColliderGeometry geometry() const override;

  private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};

}  // namespace engine
