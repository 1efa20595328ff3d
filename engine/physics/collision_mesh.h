#pragma once
// Triangle data for mesh colliders: positions in the collider's local space and a triangle
// list. Shared between colliders (and their clones) and never changed once built.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/transform.h"

namespace engine {

struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    // False (with the reason in `why`) when the data cannot make a shape: no vertex, a
    // non-finite position, an index out of range or a count not divisible by 3.
    bool Valid(const char** why = nullptr) const;

    // Unit primitives centred on the origin: "Cube" (size 1), "Sphere" (radius 0.5),
    // "Cylinder" (radius 0.5, height 2 along Y), "Capsule" (radius 0.5, height 2 along Y),
    // "Plane" (10 x 10 in XZ), "Quad" (1 x 1 in XY). Null for an unknown name.
    static std::shared_ptr<const CollisionMesh> Primitive(std::string_view name);
};

}  // namespace engine
