/*
 * Turns a bone hierarchy into one skinned mesh in a single pass of StickmanBody::Awake. The bones
 * first become a flat list of segments, torso before limbs, and each segment then yields two rings
 * of vertices, the triangles between them and a bind pose. A segment's place in the list is its
 * bone index in the weights, the bind poses and the renderer's bones, so all three must keep that
 * order. The skeleton must stand in its rest pose when Awake runs, because the bind poses are
 * taken from it then.
 */
#include "game/fight/stickman_body.h"

#include <cmath>
#include <map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace game {

namespace {

constexpr int kSides = 8;

struct Segment {
    engine::Transform* bone;
    int parent;     // index of the parent bone in the list, -1 for none
    glm::vec3 end;  // in the bone's space
    float r0, r1;   // radius at the start and at the end
};

float PieceRadius(engine::Transform* piece) {
    auto* mf = piece ? piece->gameObject()->GetComponent<engine::MeshFilter>() : nullptr;
    return mf && mf->mesh() ? mf->mesh()->bounds().extents.x : 0.06f;
}

}  // namespace

void StickmanBody::Awake() {
    engine::Transform* root = transform()->parent();
    auto* smr = gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
    engine::Transform* hips = root ? root->Find("Hips") : nullptr;
    // Without a renderer or hips nothing is changed and boneCount() stays 0.
    if (!smr || !hips) return;
    // Read before the renderer's mesh is replaced below: the old mesh's half width sizes the
    // torso.
    float torso = smr->sharedMesh ? smr->sharedMesh->bounds().extents.x : 0.16f;

    std::vector<Segment> segs;
    std::map<engine::Transform*, int> index;
    // The parent is the nearest ancestor already listed, so a bone must be added after its
    // ancestors; unlisted bones in between are passed over.
    auto add = [&](engine::Transform* b, glm::vec3 end, float r0, float r1) {
        if (!b) return;
        int parent = -1;
        for (engine::Transform* p = b->parent(); p && parent < 0; p = p->parent())
            if (index.count(p)) parent = index[p];
        index[b] = int(segs.size());
        segs.push_back({b, parent, end, r0, r1});
    };
    engine::Transform* spine = hips->Find("Spine");
    engine::Transform* chest = spine ? spine->Find("Chest") : nullptr;
    engine::Transform* head = chest ? chest->Find("Head") : nullptr;
    add(hips, glm::vec3(0, 0.05f, 0), torso * 0.9f, torso * 0.85f);
    if (spine && chest) add(spine, chest->localPosition(), torso * 0.85f, torso);
    if (chest && head) add(chest, head->localPosition() * 0.8f, torso, torso * 0.75f);
    // Limbs: every bone with a "Mesh" piece that hangs down from it.
    std::vector<engine::Transform*> stack{hips};
    while (!stack.empty()) {
        engine::Transform* b = stack.back();
        stack.pop_back();
        // Children are pushed before the checks below, so the walk continues beneath skipped bones
        // and reaches parents before their children, as add needs.
        for (int i = b->childCount() - 1; i >= 0; --i) stack.push_back(b->GetChild(i));
        if (b == head || index.count(b)) continue;
        engine::Transform* piece = b->Find("Mesh");
        if (!piece || piece->parent() != b) continue;
        float r = PieceRadius(piece);
        // Takes the piece to sit halfway along its limb: at (0, -0.2, 0) the tube ends at (0,
        // -0.4, 0).
        add(b, piece->localPosition() * 2.0f, r, r * 0.85f);
        piece->gameObject()->SetActive(false);
    }

    // Mesh space is this object's space at rest.
    glm::mat4 meshFromWorld = transform()->worldToLocalMatrix();
    std::vector<glm::vec3> verts;
    std::vector<engine::BoneWeight> weights;
    std::vector<uint32_t> tris;
    std::vector<glm::mat4> bind;
    for (size_t s = 0; s < segs.size(); ++s) {
        const Segment& g = segs[s];
        glm::mat4 meshFromBone = meshFromWorld * g.bone->localToWorldMatrix();
        bind.push_back(glm::inverse(meshFromBone));
        glm::vec3 axis = glm::length(g.end) > 1e-5f ? glm::normalize(g.end) : glm::vec3(0, 1, 0);
        // The helper must not be parallel to the axis, or the cross product vanishes. A limb along
        // (0, -1, 0) takes x, giving u = (0, 0, 1) and v = (-1, 0, 0).
        glm::vec3 side = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        glm::vec3 u = glm::normalize(glm::cross(axis, side)), v = glm::cross(axis, u);
        uint32_t base = uint32_t(verts.size());
        for (int ring = 0; ring < 2; ++ring) {
            glm::vec3 c = ring == 0 ? glm::vec3(0) : g.end;
            float r = ring == 0 ? g.r0 : g.r1;
            for (int k = 0; k < kSides; ++k) {
                float a = 6.2831853f * float(k) / float(kSides);
                glm::vec3 p = c + r * (std::cos(a) * u + std::sin(a) * v);
                verts.push_back(glm::vec3(meshFromBone * glm::vec4(p, 1)));
                engine::BoneWeight w;
                // The start ring bends half with the parent, so joints do not tear.
                if (ring == 0 && g.parent >= 0) {
                    w.boneIndex = glm::ivec4(int(s), g.parent, 0, 0);
                    w.weight = glm::vec4(0.5f, 0.5f, 0, 0);
                } else {
                    w.boneIndex = glm::ivec4(int(s), 0, 0, 0);
                    w.weight = glm::vec4(1, 0, 0, 0);
                }
                weights.push_back(w);
            }
        }
        for (int k = 0; k < kSides; ++k) {
            // The modulo closes the tube: in the second segment base is 16, so k = 7 joins a = 23,
            // b = 16, c = 31 and d = 24.
            uint32_t a = base + uint32_t(k), b = base + uint32_t((k + 1) % kSides);
            uint32_t c = a + kSides, d = b + kSides;
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(verts));
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateNormals();
    mesh->SetBoneWeights(std::move(weights));
    mesh->SetBindposes(std::move(bind));
    smr->sharedMesh = mesh;
    smr->bones.clear();
    for (const Segment& g : segs) smr->bones.emplace_back(g.bone);
    smr->rootBone = engine::Handle<engine::Transform>(hips);
    mBones = int(segs.size());
}

}  // namespace game
