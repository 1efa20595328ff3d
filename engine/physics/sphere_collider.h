#pragma once
#include "engine/physics/collider.h"

namespace engine {

// The radius scales with the largest component of the object's world scale.
class SphereCollider final : public Collider {
  public:
    ENGINE_COMPONENT(SphereCollider)

    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);  // clamped to kMinExtent

    ColliderGeometry geometry() const override;

  private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
