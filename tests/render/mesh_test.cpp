// Procedural and JSON meshes, headless.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/json_fields.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// Checks meshes that are built from parameters, parsed from JSON, loaded from files or deformed by
// bones, mostly by measuring the resulting geometry. Two helpers carry the shared checks: one
// tests triangle direction and normals, the other the size of the bounds. The winding rule
// throughout is that cross(b - a, c - a) points to the visible side, which makes a triangle facing
// -Z clockwise in the XY plane. Refused input is recognised by a null or empty mesh plus a rise in
// Log::ProblemCount.
class Meshes : public rtest::Headless {};

// Every triangle of a convex shape faces away from its centre; normals are unit length.
void ExpectOutward(const Mesh& m, glm::vec3 centre = glm::vec3(0)) {
    // An ASSERT in a helper leaves only the helper, not the calling test. Consistency comes first
    // because the loop below indexes vertices without checking.
    ASSERT_TRUE(m.IsConsistent());
    auto tris = m.triangles();
    ASSERT_FALSE(tris.empty());
    ASSERT_EQ(tris.size() % 3, 0u);
    const auto& v = m.vertices();
    int checked = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        glm::vec3 a = v[tris[i]], b = v[tris[i + 1]], c = v[tris[i + 2]];
        glm::vec3 f = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area, so a collapsed triangle has no
        // usable direction and is skipped.
        if (glm::length(f) < 1e-7f) continue;  // pole slivers
        glm::vec3 mid = (a + b + c) / 3.0f;
        // For a convex shape the line from the centre to a triangle's middle points outward, so a
        // positive dot product means the face does too. A concave shape could fail this while
        // being correct.
        EXPECT_GT(glm::dot(f, mid - centre), 0) << m.name << " triangle " << i / 3;
        ++checked;
    }
    // Guards against a mesh made only of slivers, which would otherwise pass with nothing tested.
    EXPECT_GT(checked, 0);
    for (auto& n : m.normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << m.name;
}

// Compares extents only; where the mesh sits is not checked.
void ExpectBounds(const Mesh& m, glm::vec3 size) {
    EXPECT_NEAR(m.bounds().size().x, size.x, 1e-3f) << m.name;
    EXPECT_NEAR(m.bounds().size().y, size.y, 1e-3f) << m.name;
    EXPECT_NEAR(m.bounds().size().z, size.z, 1e-3f) << m.name;
}

TEST_F(Meshes, PrimitivesFaceOutwardWithExpectedBounds) {
    auto box = Mesh::Box({1, 2, 3});
    ExpectOutward(*box);
    ExpectBounds(*box, {1, 2, 3});
    // Each of the 6 faces has its own 4 corners, giving 24 vertices, and 2 triangles of 3 indices,
    // giving 36.
    EXPECT_EQ(box->vertices().size(), 24u);
    EXPECT_EQ(box->triangles().size(), 36u);

    auto sphere = Mesh::Sphere(0.5f, 12, 8);
    ExpectOutward(*sphere);
    ExpectBounds(*sphere, {1, 1, 1});

    auto capsule = Mesh::Capsule(0.5f, 3.0f);
    ExpectOutward(*capsule);
    // The height of 3 includes the rounded ends, and the radius of 0.5 gives a width of 1.
    ExpectBounds(*capsule, {1, 3, 1});

    auto cyl = Mesh::Cylinder(0.25f, 2.0f, 12);
    ExpectOutward(*cyl);
    ExpectBounds(*cyl, {0.5f, 2, 0.5f});
}

TEST_F(Meshes, PlaneFacesUpAndQuadFacesTheDefaultCamera) {
    auto plane = Mesh::Plane({4, 2}, 3);
    ExpectBounds(*plane, {4, 0, 2});
    // A flat mesh has no inside, so the centre is placed one unit below it; outward then means up.
    ExpectOutward(*plane, {0, -1, 0});
    auto quad = Mesh::Quad({2, 1});
    ExpectBounds(*quad, {2, 1, 0});
    // With the centre behind at z = 1, outward means towards -Z.
    ExpectOutward(*quad, {0, 0, 1});  // faces -Z
    EXPECT_EQ(quad->uv()[0], glm::vec2(0, 0));
}

TEST_F(Meshes, TriangulatePolygonEitherWindingIsClockwise) {
    std::vector<glm::vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};  // an L
    for (int pass = 0; pass < 2; ++pass) {
        auto tris = TriangulatePolygon(l);
        // A simple polygon of n corners splits into n - 2 triangles, so the six corners of the L
        // give 4 triangles and 12 indices.
        ASSERT_EQ(tris.size(), 3u * (l.size() - 2));
        float area = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            glm::vec2 a = l[tris[i]], b = l[tris[i + 1]], c = l[tris[i + 2]];
            // Twice the signed area, negative when the corners run clockwise. It is negated below
            // so that the areas add up as positive numbers.
            float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            EXPECT_LT(cross, 0);  // clockwise
            area += -cross * 0.5f;
        }
        // The L is a 2 by 1 bar plus a 1 by 1 square. A sum other than 3 would mean gaps, overlaps
        // or triangles outside the outline.
        EXPECT_NEAR(area, 3.0f, 1e-4f);
        // The list starts counter-clockwise, so the second pass feeds the same outline clockwise.
        // It is reversed only after the checks, since the indices refer to the current order.
        std::reverse(l.begin(), l.end());
    }
}

TEST_F(Meshes, ExtrudeMakesTwoCapsAndSides) {
    std::vector<glm::vec2> blade = {{0, 0}, {0.2f, 0}, {0.25f, 1.5f}, {0.1f, 2}, {-0.05f, 1.5f}};
    auto m = Mesh::Extrude(blade, 0.1f);
    ASSERT_TRUE(m->IsConsistent());
    size_t n = blade.size();
    // Two caps of n - 2 triangles and two triangles per edge: for n = 5 that is 6 + 10 = 16
    // triangles, or 48 indices.
    EXPECT_EQ(m->triangles().size(), 3 * (2 * (n - 2) + 2 * n));
    ExpectBounds(*m, {0.3f, 2, 0.1f});
    // Cap triangles face their side of the extrusion.
    auto tris = m->triangles();
    const auto& v = m->vertices();
    // Relies on the caps coming first in the index list; the first 18 indices are the two caps and
    // the sides follow.
    for (size_t i = 0; i < 3 * 2 * (n - 2); i += 3) {
        glm::vec3 f = glm::cross(v[tris[i + 1]] - v[tris[i]], v[tris[i + 2]] - v[tris[i]]);
        // The outline straddles z = 0, so a cap at positive z must face +Z and one at negative z
        // must face -Z. Either way the product is positive.
        EXPECT_GT(f.z * v[tris[i]].z, 0);
    }
}

TEST_F(Meshes, TubeFollowsItsPath) {
    std::vector<glm::vec3> path = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 2, 0}};
    auto t = Mesh::Tube(path, 0.1f, 6);
    ASSERT_TRUE(t->IsConsistent());
    // Each of the 4 path points has a ring of 7 vertices, as the first of the 6 sides' corners is
    // repeated to close it. Each end cap adds a centre and its own ring of 7, so the total is 28 +
    // 16 = 44.
    EXPECT_EQ(t->vertices().size(), 4u * 7 + 2 * (1 + 7));
    Bounds b = t->bounds();
    EXPECT_NEAR(b.min().x, -0.0f, 0.11f);
    EXPECT_GT(b.max().x, 2.08f);  // the end ring's sides fall short of a full radius
    EXPECT_LE(b.max().x, 2.1f + 1e-4f);
    // The last segment runs straight up, so the end ring lies flat and adds almost nothing to the
    // height.
    EXPECT_NEAR(b.max().y, 2.0f, 0.011f);
    // Every ring vertex lies one radius from the path.
    for (size_t i = 0; i < 4 * 7; ++i) {
        // Rings are stored first and in path order, so integer division finds the path point:
        // vertex 15 belongs to ring 2.
        glm::vec3 centre = path[i / 7];
        EXPECT_NEAR(glm::distance(t->vertices()[i], centre), 0.1f, 1e-4f);
    }
    // Duplicate points are dropped; a single point gives an empty mesh and a log line.
    int before = Log::ProblemCount();
    std::vector<glm::vec3> one = {{1, 1, 1}, {1, 1, 1}};
    EXPECT_TRUE(Mesh::Tube(one, 0.1f, 6)->vertices().empty());
    EXPECT_EQ(Log::ProblemCount(), before + 1);
}

TEST_F(Meshes, BadTrianglesAreRefused) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    int before = Log::ProblemCount();
    // Index 5 is out of range for three vertices, and the whole list is refused rather than just
    // the bad entry.
    m.SetTriangles({0, 1, 5});
    EXPECT_EQ(Log::ProblemCount(), before + 1);
    EXPECT_TRUE(m.triangles().empty());
    // With this order the cross product is (0, 1, 0) x (1, 0, 0) = (0, 0, -1), hence the normal of
    // -1 in z.
    m.SetTriangles({0, 2, 1});
    m.RecalculateNormals();
    EXPECT_NEAR(m.normals()[0].z, -1.0f, 1e-5f);
    uint64_t v = m.version();
    m.SetTriangles({0, 1, 2}, 1);
    EXPECT_GT(m.version(), v);
    EXPECT_EQ(m.subMeshCount(), 2);
    // Setting submesh 1 adds it beside submesh 0, and triangles() without an index returns both, 3
    // + 3 indices.
    EXPECT_EQ(m.triangles().size(), 6u);
}

TEST_F(Meshes, JsonMeshesLoadAndBadOnesAreRefused) {
    FieldContext ctx;
    ctx.file = "inline";
    auto tri = MeshFromJson(Json::parse(R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]],
        "triangles": [0, 2, 1], "uv": [[0,0],[1,0],[0,1]]})"),
                            "tri", ctx);
    ASSERT_TRUE(tri);
    EXPECT_TRUE(ctx.ok);
    EXPECT_EQ(tri->normals().size(), 3u);  // computed
    auto box = MeshFromJson(Json::parse(R"({"primitive": "Box", "size": [2, 2, 2]})"), "", ctx);
    ASSERT_TRUE(box);
    ExpectBounds(*box, {2, 2, 2});
    auto two = MeshFromJson(Json::parse(R"({"vertices": [[0,0,0],[1,0,0],[0,1,0],[1,1,0]],
        "submeshes": [[0, 2, 1], [1, 2, 3]]})"),
                            "two", ctx);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->subMeshCount(), 2);

    FieldContext bad;
    bad.file = "bad";
    int before = Log::ProblemCount();
    // Three separate faults: indices beyond the only vertex, an unknown primitive name, and a
    // vertex with two numbers instead of three.
    EXPECT_FALSE(MeshFromJson(Json::parse(R"({"vertices": [[0,0,0]], "triangles": [0, 1, 2]})"),
                              "bad", bad));
    EXPECT_FALSE(MeshFromJson(Json::parse(R"({"primitive": "Teapot"})"), "bad", bad));
    EXPECT_FALSE(MeshFromJson(Json::parse(R"({"vertices": [[0,0]]})"), "bad", bad));
    EXPECT_GE(Log::ProblemCount(), before + 3);
}

TEST_F(Meshes, ObjectsRepeatingAnInlineShapeShareItsMeshUnlessItIsFaulty) {
    // Children a and b describe the same box and c differs only in size. Children d and e repeat
    // the same fault, text where a number of rings is needed.
    auto j = Json::parse(R"({"name": "row", "children": [
        {"name": "a", "components": [{"type": "MeshFilter", "mesh": {"primitive": "Box"}}]},
        {"name": "b", "components": [{"type": "MeshFilter", "mesh": {"primitive": "Box"}}]},
        {"name": "c", "components": [{"type": "MeshFilter",
                                      "mesh": {"primitive": "Box", "size": [2, 1, 1]}}]},
        {"name": "d", "components": [{"type": "MeshFilter",
                                      "mesh": {"primitive": "Sphere", "rings": "many"}}]},
        {"name": "e", "components": [{"type": "MeshFilter",
                                      "mesh": {"primitive": "Sphere", "rings": "many"}}]}]})");
    FieldContext ctx;
    ctx.file = "row";
    int before = Log::ProblemCount();
    // The tree is still returned when some components are faulty; the fault is reported through
    // ctx.ok and the log.
    GameObject* row = Resources::BuildTree(j, nullptr, false, ctx);
    ASSERT_TRUE(row);
    auto mesh = [&](const char* n) {
        return row->transform()->Find(n)->gameObject()->GetComponent<MeshFilter>()->mesh();
    };
    ASSERT_TRUE(mesh("a") && mesh("c"));
    // Pointers are compared, so this proves one shared mesh and not merely equal shapes.
    EXPECT_EQ(mesh("a"), mesh("b"));
    EXPECT_NE(mesh("a"), mesh("c"));
    ExpectBounds(*mesh("c"), {2, 1, 1});
    // The faulty one is refused and logged for each object; it spoils no other mesh.
    EXPECT_FALSE(mesh("d"));
    EXPECT_FALSE(mesh("e"));
    // A refused shape isn't remembered as done: e repeats d's text exactly and still logs its own
    // entry.
    EXPECT_EQ(Log::ProblemCount(), before + 2);
    EXPECT_FALSE(ctx.ok);
    // The context is reused with ok already false, which must not stop a valid mesh from being
    // built.
    GameObject* after =
        Resources::BuildTree(Json::parse(R"({"name": "f", "components": [{"type": "MeshFilter",
                        "mesh": {"primitive": "Box", "size": [1, 3, 1]}}]})"),
                             nullptr, false, ctx);
    ASSERT_TRUE(after && after->GetComponent<MeshFilter>()->mesh());
    ExpectBounds(*after->GetComponent<MeshFilter>()->mesh(), {1, 3, 1});
}

TEST_F(Meshes, MeshResourcesLoadFromFiles) {
    Resources::SetRoot(std::filesystem::path(LINESWORD_FIXTURE_DIR) / "render/Resources");
    auto m = Resources::Load<Mesh>("Meshes/wedge");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->vertices().size(), 6u);
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/wedge"), m);  // cached
    EXPECT_FALSE(Resources::Load<Mesh>("Meshes/broken"));
    Resources::SetRoot(std::filesystem::path(LINESWORD_ASSET_DIR) / "Resources");
}

TEST_F(Meshes, SkinningFollowsTheBones) {
    // A strip of two squares; the top row follows bone 1, the bottom bone 0.
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}});
    mesh->SetTriangles({0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5});
    mesh->RecalculateNormals();
    std::vector<BoneWeight> w(6);
    for (int i = 0; i < 6; ++i) {
        // Vertices 0 and 1 follow bone 0 and the rest bone 1, each with full weight. The middle
        // row, 2 and 3, is overwritten below.
        w[size_t(i)].boneIndex = {i < 2 ? 0 : 1, 0, 0, 0};
        w[size_t(i)].weight = {1, 0, 0, 0};
    }
    w[2].boneIndex = w[3].boneIndex = {0, 1, 0, 0};  // the middle row is shared
    w[2].weight = w[3].weight = {0.5f, 0.5f, 0, 0};
    mesh->SetBoneWeights(w);
    GameObject* root = GameObject::Create("Fighter");
    GameObject* b0 = GameObject::Create("Hip", root->transform());
    GameObject* b1 = GameObject::Create("Chest", b0->transform());
    // The chest must be in its rest place before the bind poses are taken, because they record
    // where each bone stood when the vertices were laid out.
    b1->transform()->SetLocalPosition({0, 1, 0});
    // Bind poses: the inverse of each bone's rest matrix.
    mesh->SetBindposes(
        {b0->transform()->worldToLocalMatrix(), b1->transform()->worldToLocalMatrix()});
    auto* smr = root->AddComponent<SkinnedMeshRenderer>();
    smr->sharedMesh = mesh;
    // Bone order must match both the bind poses and the boneIndex values, since all three use the
    // same numbering.
    smr->bones = {b0->transform(), b1->transform()};

    Mesh out;
    ASSERT_TRUE(smr->BakeMesh(out));
    // At rest each bone matrix cancels its bind pose, so vertices come out where they were put in.
    EXPECT_NEAR(glm::distance(out.vertices()[5], glm::vec3(1, 2, 0)), 0, 1e-5f);  // rest pose
    b1->transform()->SetLocalPosition({0, 1, 3});
    ASSERT_TRUE(smr->BakeMesh(out));
    EXPECT_NEAR(out.vertices()[5].z, 3.0f, 1e-5f);  // top row moved with the chest
    EXPECT_NEAR(out.vertices()[0].z, 0.0f, 1e-5f);  // bottom row stayed
    // Half of bone 0's result at z = 0 plus half of bone 1's at z = 3 gives 1.5.
    EXPECT_NEAR(out.vertices()[3].z, 1.5f, 1e-5f);  // middle row half way
    root->transform()->SetPosition({10, 0, 0});     // moving the whole fighter moves it all
    ASSERT_TRUE(smr->BakeMesh(out));
    // The baked vertices include the root's own position, so vertex 0 moves from x = 0 to x = 10.
    EXPECT_NEAR(out.vertices()[0].x, 10.0f, 1e-5f);

    // Clones keep their own bones.
    GameObject* copy = Instantiate(root);
    auto* csmr = copy->GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(csmr->bones.size(), 2u);
    // Cloning must redirect bone references into the copied hierarchy; otherwise the clone would
    // be posed by the original's bones.
    EXPECT_TRUE(csmr->bones[1].Get()->IsChildOf(copy->transform()));
}

}  // namespace
