#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A capsule along local X, Y or Z (`direction` 0, 1, 2). `height` is end to end, caps
// included; below 2 * radius the capsule is a sphere. The height scales with the world scale
// along the axis, the radius with the larger of the two others.
class CapsuleCollider final : public Collider {
  public:
    ENGINE_COMPONENT(CapsuleCollider)

    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);  // clamped to kMinExtent
    float height() const { return height_; }
    void SetHeight(float h);  // clamped to kMinExtent
    int direction() const { return direction_; }
    void SetDirection(int axis);  // outside 0..2 is logged and ignored

    ColliderGeometry geometry() const override;

  private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
