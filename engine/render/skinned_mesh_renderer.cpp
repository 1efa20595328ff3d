/*
 * Deforms a mesh on the CPU by blending bone matrices and emits the result as draw items.
 * CollectDraws asks CanSkin first: if the data does not line up it emits the shared mesh rigidly,
 * otherwise BakeMesh fills a cached mesh that later calls in the same frame reuse. Baked vertices
 * are already in world space, so they go out with an identity matrix.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// BakeMesh indexes weights by vertex and bind poses by bone with no further size checks, so both
// counts are settled here. Extra bind poses are accepted.
bool SkinnedMeshRenderer::CanSkin() const {
    if (!sharedMesh || bones.empty()) return false;
    const auto& w = sharedMesh->boneWeights();
    if (w.size() != sharedMesh->vertices().size()) return false;
    if (sharedMesh->bindposes().size() < bones.size()) return false;
    return true;
}

bool SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    if (!CanSkin()) return false;
    std::vector<glm::mat4> skin(bones.size());
    std::vector<glm::mat3> skinN(bones.size());
    glm::mat4 fallback = transform()->localToWorldMatrix();
    for (size_t i = 0; i < bones.size(); ++i) {
        Transform* b = bones[i].Get();
        // A destroyed bone holds its part in place with the renderer's own transform.
        glm::mat4 boneWorld = b ? b->localToWorldMatrix() : fallback;
        // The bind pose takes a vertex from mesh space into the bone's space, then the bone
        // carries it to the world; the order cannot be swapped.
        skin[i] = boneWorld * sharedMesh->bindposes()[i];
        skinN[i] = glm::mat3(skin[i]);
    }
    const auto& src = sharedMesh->vertices();
    const auto& srcN = sharedMesh->normals();
    const auto& weights = sharedMesh->boneWeights();
    std::vector<glm::vec3> v(src.size()), n(srcN.size());
    int boneCount = int(bones.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const BoneWeight& bw = weights[i];
        // Weights are divided by their sum, so they need not add up to 1: (2, 1, 1, 0) acts as
        // (0.5, 0.25, 0.25, 0). A sum near zero makes the vertex follow the renderer's own
        // transform.
        float total = bw.weight.x + bw.weight.y + bw.weight.z + bw.weight.w;
        glm::vec3 p(0.0f), q(0.0f);
        if (total <= 1e-6f) {
            p = glm::vec3(fallback * glm::vec4(src[i], 1));
            if (!srcN.empty()) q = glm::mat3(fallback) * srcN[i];
        } else {
            for (int k = 0; k < 4; ++k) {
                float wk = bw.weight[k] / total;
                int bi = bw.boneIndex[k];
                if (wk <= 0 || bi < 0 || bi >= boneCount) continue;
                p += wk * glm::vec3(skin[size_t(bi)] * glm::vec4(src[i], 1));
                if (!srcN.empty()) q += wk * (skinN[size_t(bi)] * srcN[i]);
            }
        }
        v[i] = p;
        if (!srcN.empty()) {
            // Blended normals can cancel out, so a near-zero one becomes straight up instead of
            // being divided by its length.
            float len = glm::length(q);
            n[i] = len > 1e-9f ? q / len : glm::vec3(0, 1, 0);
        }
    }
    out.name = sharedMesh->name;
    out.SetVertices(std::move(v));
    out.SetNormals(std::move(n));
    out.SetUV(sharedMesh->uv());
    out.SetColors(sharedMesh->colors());
    out.SetSubMeshCount(sharedMesh->subMeshCount());
    for (int s = 0; s < sharedMesh->subMeshCount(); ++s)
        out.SetTriangles(sharedMesh->GetTriangles(s), s);
    return true;
}

Bounds SkinnedMeshRenderer::worldBounds() const {
    // Bones may carry the mesh anywhere; the fighters are few, so they are never culled.
    return {};
}

void SkinnedMeshRenderer::CollectDraws(const DrawContext&, std::vector<DrawItem>& out) {
    if (!sharedMesh) return;
    if (!CanSkin()) {
        // A renderer with no bones is drawn rigidly in silence; a count mismatch is logged once,
        // not on every draw.
        if (!bones.empty() && !warned_.value) {
            Log::Warn(
                "skinned mesh on '{}': {} bones but the mesh has {} weights and {} bind "
                "poses for {} vertices; drawn unskinned",
                gameObject()->name(), bones.size(), sharedMesh->boneWeights().size(),
                sharedMesh->bindposes().size(), sharedMesh->vertices().size());
            warned_.value = true;
        }
        EmitSlots(sharedMesh, transform()->localToWorldMatrix(), out);
        return;
    }
    int frame = Time::frameCount();
    // The first draw of a frame bakes and later ones reuse it, so bones moved between two cameras
    // of one frame do not show until the next.
    if (!skinned_.value || skinnedFrame_.value != frame) {
        if (!skinned_.value) skinned_.value = std::make_shared<Mesh>();
        BakeMesh(*skinned_.value);
        skinnedFrame_.value = frame;
    }
    EmitSlots(skinned_.value, glm::mat4(1.0f), out);
}

}  // namespace engine
