// Procedural meshes. Each builder knows the outward normal at every vertex, so triangles are
// emitted through one helper that orders them to face that way.
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/log.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

// Collects parallel vertex arrays and an index list, then hands them to a Mesh. Build moves the
// arrays out, so a builder serves for one mesh.
struct Builder {
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> tris;

    uint32_t Add(glm::vec3 p, glm::vec3 normal, glm::vec2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return uint32_t(v.size() - 1);
    }
    // Orders the triangle so its face normal agrees with the vertex normals.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        glm::vec3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
        // For the unit Quad, the first triangle has corners (-0.5,-0.5), (0.5,-0.5), (0.5,0.5) and
        // a cross product of (0,0,1). The vertex normals sum to (0,0,-3), the dot product is -3,
        // and b and c are swapped. Callers can therefore pass corners in either winding, but the
        // normals must be right before Tri is called.
        if (glm::dot(f, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        tris.push_back(a);
        tris.push_back(b);
        tris.push_back(c);
    }
    // Corners must follow the perimeter in order, since the quad is split along the a-c diagonal.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    std::shared_ptr<Mesh> Build(std::string name) {
        auto m = std::make_shared<Mesh>();
        m->name = std::move(name);
        // Vertices go in before triangles because SetTriangles rejects indices beyond the current
        // vertex array.
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(tris));
        return m;
    }
};

int ClampCount(int value, int lo, int hi, const char* what) {
    if (value >= lo && value <= hi) return value;
    int c = std::clamp(value, lo, hi);
    Log::Warn("mesh: {} {} out of range, using {}", what, value, c);
    return c;
}

float ClampPositive(float value, float fallback, const char* what) {
    // The finite check also sends NaN and infinity to the fallback.
    if (std::isfinite(value) && value > 0) return value;
    Log::Warn("mesh: {} {} must be positive, using {}", what, value, fallback);
    return fallback;
}

// A profile point of a surface of revolution around Y.
struct Profile {
    float radius, y;
    glm::vec2 normal;  // (radial, y)
    float v;           // texture v
};

// Revolves `profile` around Y with `segments` sides; a seam column is duplicated for the uv.
void Revolve(Builder& b, const std::vector<Profile>& profile, int segments) {
    // Offsetting by the current size lets a surface be appended to a builder that already holds
    // vertices.
    uint32_t base = uint32_t(b.v.size());
    for (auto& p : profile) {
        // The inclusive bound creates the seam column: 4 segments give 5 columns with u at 0,
        // 0.25, 0.5, 0.75 and 1. The first and last share a position but need different u values.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            glm::vec3 dir(std::cos(a), 0, std::sin(a));
            glm::vec3 nrm = dir * p.normal.x + glm::vec3(0, p.normal.y, 0);
            b.Add(dir * p.radius + glm::vec3(0, p.y, 0), glm::normalize(nrm),
                  {float(s) / float(segments), p.v});
        }
    }
    uint32_t cols = uint32_t(segments + 1);
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            // `a` is a vertex in this profile row and `c` the one in the same column of the next
            // row.
            uint32_t a = base + uint32_t(r) * cols + s, c = a + cols;
            // At a pole the whole row collapses to one point, so half of each quad would have no
            // area. One triangle per segment is emitted there instead of two.
            bool topPole = profile[r].radius < 1e-6f, bottomPole = profile[r + 1].radius < 1e-6f;
            if (topPole && bottomPole) continue;
            if (topPole) {
                b.Tri(a, c, c + 1);
            } else if (bottomPole) {
                b.Tri(a, a + 1, c);
            } else {
                b.Quad(a, a + 1, c + 1, c);
            }
        }
    }
}

// The disc has its own rim vertices with a flat normal, so the edge where it meets a side wall
// stays sharp. `ny` is +1 for a disc facing up and -1 for one facing down.
void Disc(Builder& b, float radius, float y, float ny, int segments) {
    glm::vec3 nrm(0, ny, 0);
    uint32_t centre = b.Add({0, y, 0}, nrm, {0.5f, 0.5f});
    uint32_t first = uint32_t(b.v.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / float(segments);
        b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, nrm,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (uint32_t s = 0; s < uint32_t(segments); ++s) b.Tri(centre, first + s, first + s + 1);
}

// Shoelace sum, positive for a counter-clockwise outline. The unit square (0,0), (1,0), (1,1),
// (0,1) sums to 2 and returns 1.
float SignedArea(std::span<const glm::vec2> p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a * 0.5f;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a vertex touching a
// candidate ear blocks it.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto cross = [](glm::vec2 o, glm::vec2 u, glm::vec2 w) {
        return (u.x - o.x) * (w.y - o.y) - (u.y - o.y) * (w.x - o.x);
    };
    float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

}  // namespace

std::vector<uint32_t> TriangulatePolygon(std::span<const glm::vec2> poly) {
    std::vector<uint32_t> out;
    size_t n = poly.size();
    if (n < 3) return out;
    // Work counter-clockwise, emit clockwise.
    std::vector<uint32_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = uint32_t(i);
    // The turn and inside tests below assume counter-clockwise order. Reversing the index list
    // rather than the points keeps the output indices valid for the caller's array.
    if (SignedArea(poly) < 0) std::reverse(idx.begin(), idx.end());
    size_t guard = 0;
    // Each pass clips one vertex or returns, so n - 3 passes are enough and the guard is a
    // backstop. For the unit square the first pass clips corner 0 and emits (3, 1, 0), leaving 1,
    // 2, 3 for the final triangle (1, 3, 2).
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            uint32_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                     ic = idx[(i + 1) % idx.size()];
            glm::vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (turn <= 1e-12f) continue;  // reflex or flat
            bool blocked = false;
            for (uint32_t k : idx) {
                if (k == ia || k == ib || k == ic) continue;
                // Another outline vertex inside the candidate means that cutting it off would
                // cover area outside the polygon.
                if (InTriangle(poly[k], a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            // The last two corners are swapped to turn the counter-clockwise ear into a clockwise
            // triangle.
            out.insert(out.end(), {ia, ic, ib});
            idx.erase(idx.begin() + long(i));
            clipped = true;
            // The erase shifted the positions, so the search starts again on the shortened list.
            break;
        }
        if (!clipped) {
            // Self-crossing or degenerate outline: close the rest as a fan so something shows.
            Log::Warn("mesh: outline of {} points is not a simple polygon; filled as a fan", n);
            for (size_t i = 1; i + 1 < idx.size(); ++i)
                out.insert(out.end(), {idx[0], idx[i + 1], idx[i]});
            return out;
        }
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[2], idx[1]});
    return out;
}

// Each face gets its own four vertices, 24 in total, because corners shared between faces could
// not carry flat normals. Negative sizes are treated as positive.
std::shared_ptr<Mesh> Mesh::Box(glm::vec3 size) {
    size = glm::abs(size);
    glm::vec3 h = size * 0.5f;
    Builder b;
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (auto nrm : axes) {
        // Two tangents spanning the face.
        glm::vec3 t1 = std::abs(nrm.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 t2 = glm::cross(nrm, t1);
        // For size (2,4,6), `h` is (1,2,3). The +X face then has centre (1,0,0), e1 = (0,2,0) and
        // e2 = (0,0,3), so corner `a` lands at (1,-2,-3).
        glm::vec3 c = nrm * h;
        glm::vec3 e1 = t1 * h, e2 = t2 * h;
        uint32_t a = b.Add(c - e1 - e2, nrm, {0, 0});
        uint32_t bb = b.Add(c + e1 - e2, nrm, {1, 0});
        uint32_t cc = b.Add(c + e1 + e2, nrm, {1, 1});
        uint32_t d = b.Add(c - e1 + e2, nrm, {0, 1});
        b.Quad(a, bb, cc, d);
    }
    return b.Build("Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    radius = ClampPositive(radius, 0.5f, "sphere radius");
    segments = ClampCount(segments, 3, 256, "sphere segments");
    rings = ClampCount(rings, 2, 256, "sphere rings");
    std::vector<Profile> prof;
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * float(r) / float(rings);  // 0 at the top
        // On a sphere the outward normal is the unit direction from the centre, so the position is
        // just this vector times the radius.
        glm::vec2 nrm(std::sin(phi), std::cos(phi));
        prof.push_back({radius * nrm.x, radius * nrm.y, nrm, 1.0f - float(r) / float(rings)});
    }
    Builder b;
    Revolve(b, prof, segments);
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    radius = ClampPositive(radius, 0.5f, "capsule radius");
    // A capsule cannot be shorter than its two caps, so a small height is raised without a log
    // line to 2 * radius, which makes it a sphere.
    height = std::max(ClampPositive(height, 2.0f, "capsule height"), 2 * radius);
    segments = ClampCount(segments, 3, 256, "capsule segments");
    rings = ClampCount(rings, 1, 128, "capsule rings");
    // Distance from the origin to each cap's centre: radius 0.5 and height 2 give 0.5.
    float half = height * 0.5f - radius;
    std::vector<Profile> prof;
    for (int r = 0; r <= rings; ++r) {
        float phi = 0.5f * kPi * float(r) / float(rings);
        glm::vec2 nrm(std::sin(phi), std::cos(phi));
        prof.push_back({radius * nrm.x, half + radius * nrm.y, nrm, 0});
    }
    // This half repeats the equator row at the lower cap's centre. Revolve joins the two equator
    // rows, and that band is the straight wall.
    for (int r = 0; r <= rings; ++r) {
        float phi = 0.5f * kPi + 0.5f * kPi * float(r) / float(rings);
        glm::vec2 nrm(std::sin(phi), std::cos(phi));
        prof.push_back({radius * nrm.x, -half + radius * nrm.y, nrm, 0});
    }
    // v follows height rather than row number, so the texture is not squeezed into the caps. With
    // radius 0.5 and height 2, the upper equator at y = 0.5 gets (0.5 + 1) / 2 = 0.75.
    for (auto& p : prof) p.v = (p.y + height * 0.5f) / height;
    Builder b;
    Revolve(b, prof, segments);
    return b.Build("Capsule");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    radius = ClampPositive(radius, 0.5f, "cylinder radius");
    height = ClampPositive(height, 2.0f, "cylinder height");
    segments = ClampCount(segments, 3, 256, "cylinder segments");
    float h = height * 0.5f;
    Builder b;
    // Both wall rows have purely radial normals; the discs add separate rims for the ends.
    Revolve(b, {{radius, h, {1, 0}, 1}, {radius, -h, {1, 0}, 0}}, segments);
    Disc(b, radius, h, 1, segments);
    Disc(b, radius, -h, -1, segments);
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Plane(glm::vec2 size, int subdivisions) {
    size = glm::abs(size);
    subdivisions = ClampCount(subdivisions, 1, 256, "plane subdivisions");
    Builder b;
    int n = subdivisions;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            glm::vec2 t(float(x) / float(n), float(z) / float(n));
            b.Add({(t.x - 0.5f) * size.x, 0, (t.y - 0.5f) * size.y}, {0, 1, 0}, t);
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Rows are n + 1 vertices apart. With one subdivision the quad uses vertices 0, 1, 3,
            // 2, which goes round the perimeter.
            uint32_t a = uint32_t(z * (n + 1) + x);
            b.Quad(a, a + 1, a + uint32_t(n) + 2, a + uint32_t(n) + 1);
        }
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Mesh::Quad(glm::vec2 size) {
    glm::vec2 h = glm::abs(size) * 0.5f;
    Builder b;
    glm::vec3 nrm(0, 0, -1);
    uint32_t a = b.Add({-h.x, -h.y, 0}, nrm, {0, 0});
    uint32_t c = b.Add({h.x, -h.y, 0}, nrm, {1, 0});
    uint32_t d = b.Add({h.x, h.y, 0}, nrm, {1, 1});
    uint32_t e = b.Add({-h.x, h.y, 0}, nrm, {0, 1});
    b.Quad(a, c, d, e);
    return b.Build("Quad");
}

// Sweeps a ring of vertices along the path, one ring per kept point. Non-finite points and
// consecutive duplicates are dropped first, as they would give no usable tangent. With fewer than
// two points left, the result is an empty mesh rather than null.
std::shared_ptr<Mesh> Mesh::Tube(std::span<const glm::vec3> path, float radius, int sides,
                                 bool caps) {
    radius = ClampPositive(radius, 0.05f, "tube radius");
    sides = ClampCount(sides, 3, 128, "tube sides");
    std::vector<glm::vec3> pts;
    for (auto& p : path) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        if (pts.empty() || glm::distance(pts.back(), p) > 1e-6f) pts.push_back(p);
    }
    Builder b;
    if (pts.size() < 2) {
        if (!path.empty()) Log::Warn("mesh: a tube needs two distinct points, got {}", pts.size());
        return b.Build("Tube");
    }
    // Tangents, then frames carried along the path without twisting (parallel transport).
    size_t n = pts.size();
    std::vector<glm::vec3> tan(n);
    for (size_t i = 0; i < n; ++i) {
        // Inner points use the direction between their two neighbours, which bends the tube
        // smoothly; the two ends use their single adjacent segment.
        glm::vec3 d = pts[std::min(i + 1, n - 1)] - pts[i == 0 ? 0 : i - 1];
        tan[i] = glm::normalize(d);
    }
    // The reference must not be nearly parallel to the first tangent, or the cross product would
    // shrink towards zero. A path that starts out vertical therefore uses X.
    glm::vec3 ref = std::abs(tan[0].y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 normal = glm::normalize(glm::cross(tan[0], ref));
    float along = 0;
    uint32_t cols = uint32_t(sides + 1);
    // Ropes rebuild their tube every frame: the ring's angles are worked out once, and the
    // arrays are sized once.
    std::vector<glm::vec2> ring(cols);
    for (int s = 0; s <= sides; ++s) {
        float a = 2 * kPi * float(s) / float(sides);
        ring[size_t(s)] = {std::cos(a), std::sin(a)};
    }
    // Each cap adds a centre plus its own rim. Two points, 8 sides and caps give 2 * 9 + 2 * 10 =
    // 38 vertices and 8 * (6 + 6) = 96 indices.
    const size_t verts = n * cols + (caps ? 2 * (cols + 1) : 0);
    b.v.reserve(verts);
    b.n.reserve(verts);
    b.uv.reserve(verts);
    b.tris.reserve(size_t(sides) * (6 * (n - 1) + (caps ? 6 : 0)));
    std::vector<glm::vec3> ringNormal(n), ringBinormal(n);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) {
            // v is the distance travelled, not a 0 to 1 fraction, so texture density stays the
            // same for long and short tubes.
            along += glm::distance(pts[i], pts[i - 1]);
            glm::vec3 axis = glm::cross(tan[i - 1], tan[i]);
            // Nearly parallel tangents give no reliable rotation axis, and the previous normal is
            // close enough to carry on.
            if (glm::length(axis) > 1e-6f) {
                // Rounding can push the dot product of unit vectors slightly past 1, where acos
                // would return NaN.
                float ang = std::acos(std::clamp(glm::dot(tan[i - 1], tan[i]), -1.0f, 1.0f));
                axis = glm::normalize(axis);
                // Rodrigues rotation of the normal by `ang` around `axis`.
                normal = normal * std::cos(ang) + glm::cross(axis, normal) * std::sin(ang) +
                         axis * glm::dot(axis, normal) * (1 - std::cos(ang));
            }
            // Removes any part along the tangent, so rounding errors do not build up and tilt the
            // rings over a long path.
            normal = glm::normalize(normal - tan[i] * glm::dot(normal, tan[i]));
        }
        glm::vec3 binormal = glm::cross(tan[i], normal);
        // The end frames are needed again for the caps, whose rims have to line up with the tube's
        // first and last rings.
        ringNormal[i] = normal;
        ringBinormal[i] = binormal;
        for (int s = 0; s <= sides; ++s) {
            glm::vec3 dir = normal * ring[size_t(s)].x + binormal * ring[size_t(s)].y;
            b.Add(pts[i] + dir * radius, dir, {float(s) / float(sides), along});
        }
    }
    for (uint32_t i = 0; i + 1 < uint32_t(n); ++i)
        for (uint32_t s = 0; s < uint32_t(sides); ++s) {
            uint32_t a = i * cols + s, c = a + cols;
            b.Quad(a, a + 1, c + 1, c);
        }
    if (caps) {
        for (size_t end : {size_t(0), n - 1}) {
            // Caps face away from the tube, hence the negated tangent at the start. Their rims are
            // separate vertices because the wall's normals point sideways.
            glm::vec3 nrm = end == 0 ? -tan[0] : tan[n - 1];
            uint32_t centre = b.Add(pts[end], nrm, {0.5f, 0.5f});
            uint32_t first = uint32_t(b.v.size());
            for (int s = 0; s <= sides; ++s) {
                const glm::vec2 cs = ring[size_t(s)];
                glm::vec3 dir = ringNormal[end] * cs.x + ringBinormal[end] * cs.y;
                b.Add(pts[end] + dir * radius, nrm, {0.5f + 0.5f * cs.x, 0.5f + 0.5f * cs.y});
            }
            for (uint32_t s = 0; s < uint32_t(sides); ++s) b.Tri(centre, first + s, first + s + 1);
        }
    }
    return b.Build("Tube");
}

std::shared_ptr<Mesh> Mesh::Extrude(std::span<const glm::vec2> outline, float depth) {
    depth = ClampPositive(depth, 0.1f, "extrusion depth");
    std::vector<glm::vec2> poly;
    for (auto& p : outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (poly.empty() || glm::distance(poly.back(), p) > 1e-6f) poly.push_back(p);
    }
    // The outline is closed implicitly, so a repeated first point at the end would produce a
    // zero-length side whose normal cannot be normalised.
    if (poly.size() > 1 && glm::distance(poly.front(), poly.back()) <= 1e-6f) poly.pop_back();
    Builder b;
    if (poly.size() < 3) {
        Log::Warn("mesh: an outline needs three distinct points, got {}", poly.size());
        return b.Build("Extrude");
    }
    float h = depth * 0.5f;
    Bounds box;
    for (auto& p : poly) box.Encapsulate(glm::vec3(p, 0));
    // The floor on the size prevents a division by zero in the uv when all points share an x or y.
    glm::vec2 mn(box.min()), sz = glm::max(glm::vec2(box.size()), glm::vec2(1e-6f));
    // Triangulated once and used for both faces. The triples already face -Z, and Tri flips them
    // for the +Z side.
    std::vector<uint32_t> cap = TriangulatePolygon(poly);
    for (float side : {-1.0f, 1.0f}) {
        glm::vec3 nrm(0, 0, side);
        uint32_t first = uint32_t(b.v.size());
        for (auto& p : poly) b.Add({p, side * h}, nrm, (p - mn) / sz);
        for (size_t i = 0; i + 2 < cap.size(); i += 3)
            b.Tri(first + cap[i], first + cap[i + 1], first + cap[i + 2]);
    }
    // (e.y, -e.x) points to the right of an edge, which is outward for a counter-clockwise
    // outline. The bottom edge (0,0) to (1,0) gives (0,-1). Clockwise outlines need the sign
    // flipped.
    float ccw = SignedArea(poly) > 0 ? 1.0f : -1.0f;
    float along = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        glm::vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        glm::vec2 e = q - p;
        glm::vec3 nrm = glm::normalize(glm::vec3(e.y, -e.x, 0) * ccw);
        float len = glm::length(e);
        // Every side has its own four vertices, keeping the corners sharp. u continues along the
        // perimeter in length units, while v runs from 0 at the -Z edge to 1 at the +Z edge.
        uint32_t a = b.Add({p, -h}, nrm, {along, 0});
        uint32_t c = b.Add({q, -h}, nrm, {along + len, 0});
        uint32_t d = b.Add({q, h}, nrm, {along + len, 1});
        uint32_t f = b.Add({p, h}, nrm, {along, 1});
        b.Quad(a, c, d, f);
        along += len;
    }
    return b.Build("Extrude");
}

}  // namespace engine
