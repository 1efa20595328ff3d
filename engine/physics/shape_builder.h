#pragma once
// Turns a collider's geometry and world scale into a Bullet shape. Internal to engine/physics.
#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/physics/collider.h"

namespace engine::physics_detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;    // null when the geometry cannot make one
    std::unique_ptr<btTriangleMesh> triangles;  // owned data of a triangle mesh shape
    float volume = 0.0f;
    float inscribed = 0.0f;  // radius of a sphere that fits inside
    bool concave = false;
};

// `allowConcave` false turns a non-convex mesh into its hull. Sizes are clamped to
// Collider::kMinExtent without logging (a zero scale is a normal animation state).
BuiltShape BuildShape(const ColliderGeometry& g, Vec3 worldScale, bool allowConcave);

}  // namespace engine::physics_detail
