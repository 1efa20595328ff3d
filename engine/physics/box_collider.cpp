/*
 * Setters that check a new centre or size, return early when nothing changes, and otherwise store
 * it and report it through ShapeChanged.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void BoxCollider::SetCenter(Vec3 c) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
        Log::Warn("BoxCollider '{}': centre is not finite; ignored",
                  gameObject() ? gameObject()->name() : "");
        return;
    }
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 s) {
    Vec3 v(ClampExtent(s.x, "size x"), ClampExtent(s.y, "size y"), ClampExtent(s.z, "size z"));
    // The comparison uses the clamped value, so repeating a too-small size logs again but does not
    // notify the world again.
    if (v == size_) return;
    size_ = v;
    ShapeChanged();
}

ColliderGeometry BoxCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = center_;
    g.size = size_;
    return g;
}

}  // namespace engine
