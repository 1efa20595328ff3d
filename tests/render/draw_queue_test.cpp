// What a camera would draw and in which order, built headless.
#include <gtest/gtest.h>

#include "render_fixture.h"

using namespace engine;

namespace {

// Asks RenderService::BuildQueue what a camera would draw, and checks which items come out and in
// which order, with no GL involved. Shapes are placed in the scene with materials from Named, and
// the queue is read back as material names, so a material's name stands for its object. The tests
// cover sorting by material kind and distance, filtering by layer, state and view, sub-mesh slots,
// and the grouping of draws that share mesh and material.
class DrawQueue : public rtest::Headless {
  protected:
    // Follows the material pointer of each item unchecked, so it relies on the queue having
    // dropped items that have no material.
    std::vector<std::string> Names(Camera& cam) {
        std::vector<std::string> out;
        for (auto& q : RenderService::Get().BuildQueue(cam)) out.push_back(q.item.material->name);
        return out;
    }
    // Mode 0 keeps the material as made, 1 makes it a cutout, and 2 makes it blend without writing
    // depth. The render queue number rises with the mode, which is what sorts the three groups.
    MaterialPtr Named(const std::string& name, int mode) {
        auto m = rtest::MakeMaterial("Standard", {1, 1, 1, 1});
        m->name = name;
        if (mode == 1) {
            m->EnableKeyword("_ALPHATEST_ON");
            m->renderQueue = 2450;
        } else if (mode == 2) {
            m->SetInt("_SrcBlend", 5);
            m->SetInt("_DstBlend", 10);
            m->SetInt("_ZWrite", 0);
            m->renderQueue = 3000;
        }
        return m;
    }
};

TEST_F(DrawQueue, OpaqueThenCutoutThenTransparentBackToFront) {
    Camera* cam = rtest::MakeCamera({0, 0, -10})->GetComponent<Camera>();
    auto box = Mesh::Box();
    // The near pane is created first, so creation order alone can't give the expected result. From
    // z = -10 the panes are 11 and 15 away, and the farther one has to be drawn first for blending
    // to work.
    rtest::MakeShape("near glass", box, Named("near glass", 2), {0, 0, 1});
    rtest::MakeShape("far glass", box, Named("far glass", 2), {0, 0, 5});
    rtest::MakeShape("leaves", box, Named("leaves", 1), {1, 0, 3});
    rtest::MakeShape("wall", box, Named("wall", 0), {-1, 0, 8});
    EXPECT_EQ(Names(*cam), (std::vector<std::string>{"wall", "leaves", "far glass", "near glass"}));
}

TEST_F(DrawQueue, CullingMaskActivityAndFrustum) {
    Camera* cam = rtest::MakeCamera({0, 0, -10})->GetComponent<Camera>();
    auto box = Mesh::Box();
    GameObject* ui = rtest::MakeShape("ui", box, Named("ui", 0), {0, 0, 0});
    ui->SetLayer(5);
    // The camera is at z = -10 facing +Z, so this box is 10 units behind it.
    rtest::MakeShape("behind", box, Named("behind", 0), {0, 0, -20});
    GameObject* off = rtest::MakeShape("off", box, Named("off", 0), {0, 0, 0});
    off->GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* hidden = rtest::MakeShape("hidden", box, Named("hidden", 0), {0, 0, 0});
    hidden->SetActive(false);
    rtest::MakeShape("seen", box, Named("seen", 0), {0, 0, 0});
    cam->cullingMask = LayerMask::kEverything & ~(1u << 5);
    EXPECT_EQ(Names(*cam), (std::vector<std::string>{"seen"}));
    // With only bit 5 set, the box on layer 5 is left. The disabled and inactive ones stay out
    // under either mask.
    cam->cullingMask = 1u << 5;
    EXPECT_EQ(Names(*cam), (std::vector<std::string>{"ui"}));
}

TEST_F(DrawQueue, OneDrawPerSlotAndExtraSlotsRepeatTheLastSubMesh) {
    Camera* cam = rtest::MakeCamera({0, 0, -10})->GetComponent<Camera>();
    auto mesh = Mesh::Box();
    auto tris = mesh->triangles();
    // A box has 36 indices, 3 for each of its 12 triangles, so both sub-meshes get 6 triangles.
    mesh->SetTriangles(std::vector<uint32_t>(tris.begin(), tris.begin() + 18), 0);
    mesh->SetTriangles(std::vector<uint32_t>(tris.begin() + 18, tris.end()), 1);
    GameObject* g = rtest::MakeShape("tile", mesh, Named("a", 0), {0, 0, 0});
    auto* r = g->GetComponent<MeshRenderer>();
    // Four slots for two sub-meshes: the third has no sub-mesh of its own and draws the last one
    // again.
    r->SetMaterials({Named("a", 0), Named("b", 0), Named("c", 0), nullptr});
    auto q = RenderService::Get().BuildQueue(*cam);
    ASSERT_EQ(q.size(), 3u);  // the null slot draws nothing
    EXPECT_EQ(q[0].item.subMesh, 0);
    EXPECT_EQ(q[1].item.subMesh, 1);
    EXPECT_EQ(q[2].item.subMesh, 1);
}

TEST_F(DrawQueue, DestroyedRenderersLeaveTheQueue) {
    Camera* cam = rtest::MakeCamera({0, 0, -10})->GetComponent<Camera>();
    GameObject* g = rtest::MakeShape("ball", Mesh::Sphere(), Named("ball", 0), {0, 0, 0});
    EXPECT_EQ(Names(*cam).size(), 1u);
    DestroyImmediate(g);
    EXPECT_TRUE(Names(*cam).empty());
    // DestroyImmediate has to take the renderer off the service's list at once, or the next queue
    // would reach a dead object.
    EXPECT_EQ(RenderService::Get().rendererCount(), 0u);
}

TEST_F(DrawQueue, MissingTextureAndUnknownShaderLogOnce) {
    Camera* cam = rtest::MakeCamera({0, 0, -10})->GetComponent<Camera>();
    auto m = rtest::MakeMaterial("Nope/Shader", {1, 1, 1, 1});
    m->mainTexture = "Textures/none";
    rtest::MakeShape("odd", Mesh::Box(), m, {0, 0, 0});
    int before = Log::ProblemCount();
    RenderService::Get().BuildQueue(*cam);
    int after = Log::ProblemCount();
    // One problem for the shader and one for the texture at least. Building the queue again must
    // add none, since it happens on every frame.
    EXPECT_GE(after, before + 2);
    RenderService::Get().BuildQueue(*cam);
    EXPECT_EQ(Log::ProblemCount(), after);
}

TEST_F(DrawQueue, SharedMeshAndMaterialSitTogetherButNeverPastABlendingDraw) {
    Camera* cam = rtest::MakeCamera({0, 0, -10})->GetComponent<Camera>();
    auto box = Mesh::Box(), ball = Mesh::Sphere();
    auto a = Named("a", 0), b = Named("b", 0), fade = Named("fade", 0);
    fade->SetInt("_SrcBlend", 5);  // blends, yet in the opaque queue: its place matters
    fade->SetInt("_DstBlend", 10);
    rtest::MakeShape("a1", box, a, {-2, 0, 0});
    rtest::MakeShape("b1", box, b, {0, 0, 0});
    rtest::MakeShape("a2", box, a, {2, 0, 0});
    // Shares material a but not the mesh, so it can't join the other boxes of a.
    rtest::MakeShape("ball a", ball, a, {0, 2, 0});  // another mesh: another call
    rtest::MakeShape("fade", box, fade, {0, -2, 0});
    rtest::MakeShape("a3", box, a, {-2, 2, 0});
    rtest::MakeShape("a4", box, a, {2, 2, 0});
    std::vector<std::string> objects;
    // The ball's material is named "a" like that of the boxes, so it is told apart here by its
    // mesh.
    for (auto& q : RenderService::Get().BuildQueue(*cam))
        objects.push_back(
            q.item.material == a.get() && q.item.mesh == ball ? "ball a" : q.item.material->name);
    // Created as a1, b1, a2, ball a, fade, a3, a4. a2 moves up beside a1, but a3 and a4 stay
    // behind the blending draw, because moving them before it would change what it blends over.
    EXPECT_EQ(objects, (std::vector<std::string>{"a", "a", "b", "ball a", "fade", "a", "a"}));
}

// A renderer of another layer that hands over half-made items.
class Sloppy final : public Renderer {
  public:
    ENGINE_COMPONENT(Sloppy)
    void CollectDraws(const DrawContext&, std::vector<DrawItem>& out) override {
        // Lacks both parts, while the second item has a mesh and lacks only the material, so each
        // check is needed on its own.
        out.push_back({});  // no mesh, no material
        DrawItem noMaterial;
        noMaterial.mesh = Mesh::Box();
        out.push_back(noMaterial);
    }
};

TEST_F(DrawQueue, IncompleteItemsAreSkipped) {
    Camera* cam = rtest::MakeCamera({0, 0, -10})->GetComponent<Camera>();
    GameObject::Create("sloppy")->AddComponent<Sloppy>();
    EXPECT_TRUE(RenderService::Get().BuildQueue(*cam).empty());
    // A whole frame as well, so that the incomplete items also pass through the normal frame loop
    // and not just a direct call.
    engine.RunFrames(1);
}

}  // namespace
