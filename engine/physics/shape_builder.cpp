/*
 * Converts a ColliderGeometry and a world scale into a Bullet shape whose dimensions, points or
 * triangles already contain that scale. BuildShape drops the signs of the scale and picks a
 * builder by kind; the result also carries a volume, which weights the pieces of a compound body,
 * and an inscribed size. A mesh that is absent or not valid comes back with a null shape, so the
 * result has to be tested before use. No state is kept between calls.
 */
#include "engine/physics/shape_builder.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::physics_detail {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Bullet's default collision margin; thin shapes get a smaller one so the margin never eats
// the shape.
constexpr float kDefaultMargin = 0.04f;

btVector3 ToBtVec(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}

float Extent(float v) {
    return std::max(std::abs(v), Collider::kMinExtent);
}

BuiltShape Box(const ColliderGeometry& g, Vec3 s) {
    Vec3 half(Extent(g.size.x * s.x) * 0.5f, Extent(g.size.y * s.y) * 0.5f,
              Extent(g.size.z * s.z) * 0.5f);
    float minHalf = std::min({half.x, half.y, half.z});
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps a box's margin inside its half extents, so it shrinks with the thinnest side: a
    // half extent of 0.05 gives 0.01, and from 0.2 upwards the default 0.04 holds.
    box->setMargin(std::min(kDefaultMargin, minHalf * 0.2f));
    BuiltShape out;
    out.shape = std::move(box);
    out.volume = 8.0f * half.x * half.y * half.z;
    out.inscribed = minHalf;
    return out;
}

BuiltShape Sphere(float r) {
    BuiltShape out;
    out.shape = std::make_unique<btSphereShape>(r);
    out.volume = 4.0f / 3.0f * kPi * r * r * r;
    out.inscribed = r;
    return out;
}

BuiltShape Capsule(const ColliderGeometry& g, Vec3 s) {
    int axis = std::clamp(g.direction, 0, 2);
    Vec3 a = glm::abs(s);
    // The radius follows the larger scale across the axis. With direction 1, radius 0.5, height 2
    // and scale (1, 2, 3), r is 1.5, h is 4 and the straight part is 1; without a straight part
    // the result is a plain sphere.
    float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    float r = Extent(g.radius * across);
    float h = Extent(g.height * a[axis]);
    float cylinder = std::max(0.0f, h - 2.0f * r);
    if (cylinder <= 0.0f) return Sphere(r);
    BuiltShape out;
    if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    else
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    out.inscribed = r;
    return out;
}

// Volume of a closed mesh from its triangles; the box around the points when that fails.
float MeshVolume(const CollisionMesh& m, Vec3 s, Vec3 mn, Vec3 mx) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::dvec3 a = glm::dvec3(m.vertices[m.indices[i]] * s);
        glm::dvec3 b = glm::dvec3(m.vertices[m.indices[i + 1]] * s);
        glm::dvec3 c = glm::dvec3(m.vertices[m.indices[i + 2]] * s);
        // Each triangle adds six times the signed volume of its tetrahedron with the origin; on a
        // closed mesh the parts outside cancel. The absolute value below accepts either winding.
        v += glm::dot(a, glm::cross(b, c));
    }
    v = std::abs(v) / 6.0;
    Vec3 d = glm::max(mx - mn, Vec3(Collider::kMinExtent));
    float box = d.x * d.y * d.z;
    return v > 1e-9 ? float(v) : box;
}

BuiltShape Mesh(const ColliderGeometry& g, Vec3 s, bool allowConcave) {
    BuiltShape out;
    if (!g.mesh || !g.mesh->Valid()) return out;
    const CollisionMesh& m = *g.mesh;
    Vec3 mn(1e30f), mx(-1e30f);
    for (const Vec3& v : m.vertices) {
        mn = glm::min(mn, v * s);
        mx = glm::max(mx, v * s);
    }
    Vec3 half = glm::max((mx - mn) * 0.5f, Vec3(Collider::kMinExtent * 0.5f));
    out.inscribed = std::min({half.x, half.y, half.z});
    bool concave =
        g.kind == ColliderGeometry::Kind::TriangleMesh && allowConcave && !m.indices.empty();
    if (concave) {
        auto tris = std::make_unique<btTriangleMesh>();
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
            tris->addTriangle(ToBtVec(m.vertices[m.indices[i]] * s),
                              ToBtVec(m.vertices[m.indices[i + 1]] * s),
                              ToBtVec(m.vertices[m.indices[i + 2]] * s));
        out.shape = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
        // The Bullet shape only refers to this triangle data, so both must be handed over and kept
        // together.
        out.triangles = std::move(tris);
        out.concave = true;
        // Zero is enough because BuildBody allows concave shapes only on bodies that are not
        // dynamic, where volume plays no part.
        out.volume = 0.0f;
        return out;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which then runs once for all points.
    for (const Vec3& v : m.vertices) hull->addPoint(ToBtVec(v * s), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(std::min(kDefaultMargin * 0.25f, out.inscribed * 0.2f));
    out.shape = std::move(hull);
    out.volume = MeshVolume(m, s, mn, mx);
    return out;
}

}  // namespace

BuiltShape BuildShape(const ColliderGeometry& g, Vec3 worldScale, bool allowConcave) {
    Vec3 s = glm::abs(worldScale);
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            return Box(g, s);
        case ColliderGeometry::Kind::Sphere:
            return Sphere(Extent(g.radius * std::max({s.x, s.y, s.z})));
        case ColliderGeometry::Kind::Capsule:
            return Capsule(g, s);
        case ColliderGeometry::Kind::ConvexMesh:
        case ColliderGeometry::Kind::TriangleMesh:
            return Mesh(g, s, allowConcave);
    }
    return {};
}

}  // namespace engine::physics_detail
