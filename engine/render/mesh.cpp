/*
 * Stores mesh data on the CPU and keeps derived data, bounds and a version counter, in step with
 * it. Vertices need to be set before triangles, because triangle indices are checked against the
 * vertex array present at that moment. Replacing the vertices later does not check the triangles
 * again. Attribute lengths are not enforced by the setters; IsConsistent reports on them.
 */
#include "engine/render/mesh.h"

#include "engine/core/log.h"

namespace engine {

void Mesh::SetVertices(std::vector<glm::vec3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    Touch();
}
void Mesh::SetNormals(std::vector<glm::vec3> n) {
    normals_ = std::move(n);
    Touch();
}
void Mesh::SetUV(std::vector<glm::vec2> uv) {
    uv_ = std::move(uv);
    Touch();
}
void Mesh::SetColors(std::vector<glm::vec4> c) {
    colors_ = std::move(c);
    Touch();
}
void Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
    boneWeights_ = std::move(w);
    Touch();
}
void Mesh::SetBindposes(std::vector<glm::mat4> b) {
    bindposes_ = std::move(b);
    Touch();
}

void Mesh::SetSubMeshCount(int n) {
    if (n < 1 || n > 64) {
        Log::Warn("mesh '{}': sub-mesh count {} out of range 1..64", name, n);
        return;
    }
    // Growing adds empty sub-meshes; shrinking discards the triangles of those cut off.
    subMeshes_.resize(size_t(n));
    Touch();
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    all.reserve(indexCount());
    for (auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::SetTriangles(std::vector<uint32_t> tris, int subMesh, bool dropOthers) {
    if (subMesh < 0 || subMesh >= 64) {
        Log::Warn("mesh '{}': sub-mesh {} out of range", name, subMesh);
        return;
    }
    if (dropOthers) subMeshes_.resize(1);
    // The count grows before the indices are checked, so a rejected list still leaves its sub-mesh
    // slot in place, empty.
    if (size_t(subMesh) >= subMeshes_.size()) subMeshes_.resize(size_t(subMesh) + 1);
    bool ok = tris.size() % 3 == 0;
    for (uint32_t i : tris)
        if (i >= vertices_.size()) ok = false;
    if (!ok) {
        Log::Warn(
            "mesh '{}': {} triangle indices for {} vertices are not valid; sub-mesh {} left "
            "empty",
            name, tris.size(), vertices_.size(), subMesh);
        tris.clear();
    }
    subMeshes_[size_t(subMesh)] = std::move(tris);
    Touch();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // A static empty list gives the returned reference something to point at that outlives the
    // call.
    static const std::vector<uint32_t> none;
    if (subMesh < 0 || size_t(subMesh) >= subMeshes_.size()) return none;
    return subMeshes_[size_t(subMesh)];
}

size_t Mesh::indexCount() const {
    size_t n = 0;
    for (auto& s : subMeshes_) n += s.size();
    return n;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> n(vertices_.size(), glm::vec3(0.0f));
    for (auto& s : subMeshes_) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            // Indices may be stale if the vertex array shrank after the triangles were set.
            if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
            // Not normalised: larger triangles weigh more.
            glm::vec3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
    }
    for (auto& v : n) {
        float len = glm::length(v);
        // Vertices that no triangle uses, or whose face normals cancel out, have no direction to
        // normalise and get +Y.
        v = len > 1e-12f ? v / len : glm::vec3(0, 1, 0);
    }
    normals_ = std::move(n);
    Touch();
}

// Does not bump the version itself; SetVertices does so after calling it.
void Mesh::RecalculateBounds() {
    Bounds b;
    for (auto& v : vertices_) b.Encapsulate(v);
    bounds_ = b;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    boneWeights_.clear();
    bindposes_.clear();
    // One empty sub-mesh remains, matching the state of a new mesh. The name is kept.
    subMeshes_.assign(1, {});
    bounds_ = Bounds{};
    Touch();
}

bool Mesh::IsConsistent() const {
    size_t n = vertices_.size();
    auto ok = [n](size_t m) { return m == 0 || m == n; };
    // Bind poses are left out because they are counted per bone, not per vertex.
    return ok(normals_.size()) && ok(uv_.size()) && ok(colors_.size()) && ok(boneWeights_.size());
}

}  // namespace engine
