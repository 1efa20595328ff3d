/*
 * Builds triangle meshes for the named primitives and checks mesh data before use. Round shapes
 * share Revolved, which joins rings of vertices between two poles and takes only a radius and
 * height profile from its caller; the cube and flat shapes list their quads directly. Primitive
 * builds a new mesh on every successful call, so callers that want to share one must keep the
 * pointer.
 */
#include "engine/physics/collision_mesh.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

using Mesh = CollisionMesh;

// The corners must run around the outline in order. Both triangles keep that direction, so the
// quad has one facing side.
void Quad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Rings of `segments` vertices from the bottom pole to the top pole; each ring's radius and
// height come from `ring(i)` for i in [1, rings - 1].
template <class RingFn>
std::shared_ptr<Mesh> Revolved(int segments, int rings, float bottom, float top, RingFn ring) {
    auto m = std::make_shared<Mesh>();
    m->vertices.push_back(Vec3(0, bottom, 0));
    for (int r = 1; r < rings; ++r) {
        auto [radius, y] = ring(r);
        for (int s = 0; s < segments; ++s) {
            float a = 2.0f * std::numbers::pi_v<float> * float(s) / float(segments);
            m->vertices.push_back(Vec3(radius * std::cos(a), y, radius * std::sin(a)));
        }
    }
    m->vertices.push_back(Vec3(0, top, 0));
    const uint32_t last = uint32_t(m->vertices.size() - 1);
    // Vertex 0 is the bottom pole, so ring r starts at 1 + (r - 1) * segments. The modulo closes
    // the seam: with 16 segments, at(2, 16) is 17, the same vertex as at(2, 0).
    auto at = [&](int r, int s) { return uint32_t(1 + (r - 1) * segments + (s % segments)); };
    for (int s = 0; s < segments; ++s)
        m->indices.insert(m->indices.end(), {0, at(1, s), at(1, s + 1)});
    for (int r = 1; r < rings - 1; ++r)
        for (int s = 0; s < segments; ++s)
            Quad(*m, at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1));
    // The ring is taken backwards here so the top triangles face up, just as the bottom fan faces
    // down and the sides face outwards.
    for (int s = 0; s < segments; ++s)
        m->indices.insert(m->indices.end(), {last, at(rings - 1, s + 1), at(rings - 1, s)});
    return m;
}

std::shared_ptr<Mesh> Cube() {
    auto m = std::make_shared<Mesh>();
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z: corner 5 is (+0.5, -0.5, +0.5).
    // The quads below rely on this numbering.
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back(
            Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    Quad(*m, 0, 2, 3, 1);  // -z
    Quad(*m, 4, 5, 7, 6);  // +z
    Quad(*m, 0, 4, 6, 2);  // -x
    Quad(*m, 1, 3, 7, 5);  // +x
    Quad(*m, 0, 1, 5, 4);  // -y
    Quad(*m, 2, 6, 7, 3);  // +y
    return m;
}

std::shared_ptr<Mesh> Sphere() {
    const int rings = 10;
    return Revolved(16, rings, -0.5f, 0.5f, [&](int r) {
        float phi = std::numbers::pi_v<float> * float(r) / float(rings);
        return std::pair{0.5f * std::sin(phi), -0.5f * std::cos(phi)};
    });
}

std::shared_ptr<Mesh> Cylinder() {
    // Two rings plus the caps' centres.
    return Revolved(16, 3, -1.0f, 1.0f, [](int r) {
        // The rings lie at the same heights as the poles, which makes both pole fans flat discs.
        return std::pair{0.5f, r == 1 ? -1.0f : 1.0f};
    });
}

std::shared_ptr<Mesh> Capsule() {
    // Hemispheres of radius 0.5 whose centres sit 0.5 from the middle.
    const int half = 5;
    return Revolved(16, 2 * half + 1, -1.0f, 1.0f, [&](int r) {
        // Rings 5 and 6 both get k = 5 and radius 0.5, at y -0.5 and 0.5; the band between them is
        // the straight side.
        int k = r <= half ? r : r - 1;  // the two equator rings share an angle
        float phi = std::numbers::pi_v<float> * float(k) / float(2 * half);
        float y = -0.5f * std::cos(phi) + (r <= half ? -0.5f : 0.5f);
        return std::pair{0.5f * std::sin(phi), y};
    });
}

std::shared_ptr<Mesh> Flat(float w, float h, bool xz) {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < 4; ++i) {
        float a = (i & 1 ? 0.5f : -0.5f) * w, b = (i & 2 ? 0.5f : -0.5f) * h;
        m->vertices.push_back(xz ? Vec3(a, 0, b) : Vec3(a, b, 0));
    }
    // Only one triangle pair is made, so the winding gives a single facing: +Y for the XZ form, -Z
    // for the XY form.
    Quad(*m, 0, 2, 3, 1);
    return m;
}

}  // namespace

// Stops at the first failed check and leaves `why` untouched on success. An empty index list
// passes, since zero is a multiple of 3.
bool CollisionMesh::Valid(const char** why) const {
    auto fail = [&](const char* w) {
        if (why) *why = w;
        return false;
    };
    if (vertices.empty()) return fail("no vertices");
    for (const Vec3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return fail("a vertex is not finite");
    if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
    for (uint32_t i : indices)
        if (i >= vertices.size()) return fail("an index is out of range");
    return true;
}

std::shared_ptr<const CollisionMesh> CollisionMesh::Primitive(std::string_view name) {
    if (name == "Cube") return Cube();
    if (name == "Sphere") return Sphere();
    if (name == "Cylinder") return Cylinder();
    if (name == "Capsule") return Capsule();
    if (name == "Plane") return Flat(10, 10, true);
    if (name == "Quad") return Flat(1, 1, false);
    return nullptr;
}

}  // namespace engine
