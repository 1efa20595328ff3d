/*
 * Setters and geometry snapshot of the capsule. Each setter validates or clamps its value, drops
 * it when it equals the stored one, and otherwise stores it and calls ShapeChanged.
 */
#include "engine/physics/capsule_collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void CapsuleCollider::SetCenter(Vec3 c) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
        Log::Warn("CapsuleCollider '{}': centre is not finite; ignored",
                  gameObject() ? gameObject()->name() : "");
        return;
    }
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    r = ClampExtent(r, "radius");
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    // The height is not checked against the radius, so the two setters can be called in either
    // order: with radius 0.5, a height of 0.6 is stored as 0.6.
    h = ClampExtent(h, "height");
    if (h == height_) return;
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warn("CapsuleCollider '{}': direction {} is not 0, 1 or 2; ignored",
                  gameObject() ? gameObject()->name() : "", axis);
        return;
    }
    if (axis == direction_) return;
    direction_ = axis;
    ShapeChanged();
}

ColliderGeometry CapsuleCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = center_;
    g.radius = radius_;
    g.height = height_;
    g.direction = direction_;
    return g;
}

}  // namespace engine
