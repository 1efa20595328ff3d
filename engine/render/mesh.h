#pragma once
// CPU meshes: vertex arrays, triangle lists per sub-mesh (one material slot each), bone weights
// for skinning. Every setter bumps version() so the renderer uploads again. Front faces wind
// clockwise seen from outside (left-handed world); normals point outward.
//
// Procedural builders return a new shared mesh; parameters out of range are clamped with a log
// line.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/bounds.h"

namespace engine {

// Up to four bones per vertex; weights sum to 1 (normalised on use).
struct BoneWeight {
    glm::ivec4 boneIndex{0};
    glm::vec4 weight{0.0f};
};

class Mesh {
  public:
    std::string name;

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<glm::vec4>& colors() const { return colors_; }
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    // Bone i's bind pose: the inverse of the bone's local-to-mesh matrix at rest.
    const std::vector<glm::mat4>& bindposes() const { return bindposes_; }

    // Setting vertices recomputes the bounds.
    void SetVertices(std::vector<glm::vec3> v);
    void SetNormals(std::vector<glm::vec3> n);
    void SetUV(std::vector<glm::vec2> uv);
    void SetColors(std::vector<glm::vec4> c);
    void SetBoneWeights(std::vector<BoneWeight> w);
    void SetBindposes(std::vector<glm::mat4> b);

    int subMeshCount() const { return int(subMeshes_.size()); }
    void SetSubMeshCount(int n);
    // Triangles of every sub-mesh, in order.
    std::vector<uint32_t> triangles() const;
    // Replaces sub-mesh 0 and drops the others.
    void SetTriangles(std::vector<uint32_t> tris) { SetTriangles(std::move(tris), 0, true); }
    // Replaces one sub-mesh (growing the count when needed). Indices outside the vertex array
    // or a count not divisible by 3 are logged and the sub-mesh is left empty.
    void SetTriangles(std::vector<uint32_t> tris, int subMesh, bool dropOthers = false);
    const std::vector<uint32_t>& GetTriangles(int subMesh) const;
    size_t indexCount() const;

    // Smooth normals from the triangles (area weighted), vertices shared by index.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void Clear();

    uint64_t version() const { return version_; }
    // True when the arrays agree in length with the vertices (or are empty).
    bool IsConsistent() const;

    // Procedural shapes, centred on the origin.
    static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along Y; `height` includes the two half-sphere caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                         int segments = 24, int rings = 8);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                          int segments = 24);
    // In the XZ plane facing +Y.
    static std::shared_ptr<Mesh> Plane(glm::vec2 size = glm::vec2(10.0f), int subdivisions = 1);
    // In the XY plane facing -Z (towards a camera looking along +Z).
    static std::shared_ptr<Mesh> Quad(glm::vec2 size = glm::vec2(1.0f));
    // A tube of `sides` around the polyline `path`, closed with caps.
    static std::shared_ptr<Mesh> Tube(std::span<const glm::vec3> path, float radius, int sides = 8,
                                      bool caps = true);
    // The polygon `outline` (XY plane, either winding, simple) extruded along Z from -depth/2
    // to +depth/2, with both faces.
    static std::shared_ptr<Mesh> Extrude(std::span<const glm::vec2> outline, float depth);

  private:
    void Touch() { ++version_; }
    std::vector<glm::vec3> vertices_, normals_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec4> colors_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<glm::mat4> bindposes_;
    std::vector<std::vector<uint32_t>> subMeshes_{{}};
    Bounds bounds_;
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Triangulates a simple polygon (no self crossings, either winding) by ear clipping; returns
// index triples into `poly`, each clockwise in the XY plane (x right, y up), so the face
// looks towards -Z.
std::vector<uint32_t> TriangulatePolygon(std::span<const glm::vec2> poly);

}  // namespace engine
