/*
 * Holds the centre and radius of a sphere and reports them through geometry(); the setters
 * announce a change with ShapeChanged() only when the stored value really differs.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void SphereCollider::SetCenter(Vec3 c) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
        Log::Warn("SphereCollider '{}': centre is not finite; ignored",
                  gameObject() ? gameObject()->name() : "");
        return;
    }
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    r = ClampExtent(r, "radius");
    // Compared after clamping, so repeated undersized values cause no further rebuild.
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

ColliderGeometry SphereCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.center = center_;
    g.radius = radius_;
    return g;
}

}  // namespace engine
