// Real GL under a hidden window (offscreen EGL by default): draw, read the pixels back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <filesystem>

#include "render_fixture.h"

using namespace engine;

namespace {

// Builds small scenes in a 64 x 64 window, runs a frame and compares the pixels read back with
// colours worked out beforehand. The shared setup puts a camera at z = -5 facing +Z, and pixels
// count from the bottom left as the camera's screen points do, so WorldToScreenPoint can say where
// to look. A change to the scene shows only after the next Frame(), which also renews the frame
// statistics. The derived fixtures alter window size, multisampling or GL flavour before the same
// setup runs.
class GlRender : public rtest::WithGl {
  protected:
    // Belongs to the scene, not to the fixture, and stays null when the setup was skipped.
    Camera* cam = nullptr;
    void SetUp() override {
        rtest::WithGl::SetUp();
        // A skip or fatal failure in the base setup only returns from that function, so it has to
        // be checked before building on a window that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        cam = rtest::MakeCamera({0, 0, -5})->GetComponent<Camera>();
    }
    // One unit wide, so its front face is at z = -0.5. The unlit shader keeps the colour at pure
    // red whatever the lights are.
    GameObject* RedCube() {
        return rtest::MakeShape("cube", Mesh::Box(),
                                rtest::MakeMaterial("Unlit/Color", {1, 0, 0, 1}), {0, 0, 0});
    }
    // Compares each channel on its own and leaves alpha out.
    static bool Near(glm::u8vec4 a, glm::u8vec4 b, int tol = 3) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol &&
               std::abs(a.b - b.b) <= tol;
    }
};

// Blue is what uncovered pixels show in the tests that leave the camera's clear colour alone.
const glm::u8vec4 kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

TEST_F(GlRender, ClearColourReadsBack) {
    cam->clearColor = {0.25f, 0.5f, 0.75f, 1};
    Frame();
    // 0.25, 0.5 and 0.75 of 255 are 63.75, 127.5 and 191.25, so a tolerance of 1 covers either way
    // of rounding.
    EXPECT_TRUE(Near(Pixel(0, 0), {64, 128, 191, 255}, 1)) << glm::ivec4(Pixel(0, 0)).r;
    EXPECT_TRUE(Near(Pixel(63, 63), {64, 128, 191, 255}, 1));
    EXPECT_EQ(RenderService::Get().lastFrameStats().cameras, 1);
}

TEST_F(GlRender, RedCubeCoversTheCentre) {
    RedCube();
    Frame();
    for (int y = 30; y <= 34; ++y)
        for (int x = 30; x <= 34; ++x) EXPECT_TRUE(Near(Pixel(x, y), kRed)) << x << "," << y;
    EXPECT_TRUE(Near(Pixel(2, 2), kBlue));
    EXPECT_TRUE(Near(Pixel(61, 61), kBlue));
    // Its edge is where the camera maths puts it.
    int left = int(cam->WorldToScreenPoint({-0.5f, 0, -0.5f}).x);
    // Two pixels to either side of the computed edge, so that rounding at the edge itself doesn't
    // matter.
    EXPECT_TRUE(Near(Pixel(left - 2, 32), kBlue));
    EXPECT_TRUE(Near(Pixel(left + 2, 32), kRed));
    EXPECT_GE(RenderService::Get().lastFrameStats().drawCalls, 1);
}

TEST_F(GlRender, OrthographicCameraMapsWorldToScreenAsComputed) {
    cam->orthographic = true;
    cam->orthographicSize = 5;
    auto white = rtest::MakeMaterial("Unlit/Color", {1, 1, 1, 1});
    // With 10 units across 64 pixels the box is just under 4 pixels wide, small enough to prove
    // its position.
    rtest::MakeShape("dot", Mesh::Box(glm::vec3(0.6f)), white, {2, -3, 0});
    Frame();
    glm::vec3 s = cam->WorldToScreenPoint({2, -3, 0});
    // (2 / 5 + 1) / 2 * 64 = 44.8, and for y (-3 / 5 + 1) / 2 * 64 = 12.8. The window is square,
    // so no aspect enters.
    EXPECT_NEAR(s.x, (2.0f / 5 + 1) / 2 * 64, 1e-3f);
    EXPECT_NEAR(s.y, (-3.0f / 5 + 1) / 2 * 64, 1e-3f);
    EXPECT_TRUE(Near(Pixel(int(s.x), int(s.y)), kWhite));
    glm::vec3 m = cam->WorldToScreenPoint({-2, -3, 0});
    // The mirrored place has to be empty, which catches an image flipped left to right.
    EXPECT_TRUE(Near(Pixel(int(m.x), int(m.y)), kBlue));
}

TEST_F(GlRender, TransparentMaterialBlends) {
    auto back = rtest::MakeMaterial("Unlit/Color", {1, 0, 0, 1});
    rtest::MakeShape("back", Mesh::Quad({4, 4}), back, {0, 0, 1});
    auto glass = rtest::MakeMaterial("Unlit/Color", {0, 1, 0, 0.5f});
    glass->SetInt("_SrcBlend", 5);
    glass->SetInt("_DstBlend", 10);
    glass->SetInt("_ZWrite", 0);
    glass->EnableKeyword("_ALPHABLEND_ON");
    glass->renderQueue = 3000;
    GameObject* front = rtest::MakeShape("glass", Mesh::Quad({1, 1}), glass, {0, 0, 0});
    Frame();
    // Half of green over half of red: 0.5 * 255 is about 128 in both channels.
    EXPECT_TRUE(Near(Pixel(32, 32), {128, 128, 0, 255}, 3))
        << int(Pixel(32, 32).r) << " " << int(Pixel(32, 32).g);
    // Beside the 1 x 1 glass but still on the 4 x 4 quad behind it.
    EXPECT_TRUE(Near(Pixel(20, 32), kRed));
    // Premultiplied ("Transparent"): one / one minus src alpha with the colour times alpha.
    glass->SetInt("_SrcBlend", 1);
    glass->DisableKeyword("_ALPHABLEND_ON");
    glass->EnableKeyword("_ALPHAPREMULTIPLY_ON");
    Frame();
    // The shader now multiplies green by 0.5 and the blend keeps half of the red, so the sum is
    // the same as before.
    EXPECT_TRUE(Near(Pixel(32, 32), {128, 128, 0, 255}, 3));
    // Drawn after the opaque quad even when it comes first in the scene.
    front->transform()->SetPosition({0, 0, 0.5f});
    Frame();
    EXPECT_TRUE(Near(Pixel(32, 32), {128, 128, 0, 255}, 3));
}

TEST_F(GlRender, CutoutDiscardsBelowTheCutoff) {
    std::vector<uint8_t> px = {255, 255, 255, 255, 255, 255, 255, 0};  // left opaque, right clear
    auto tex = Texture::FromPixels(2, 1, px);
    // Point filtering keeps the border between the two texels hard. Linear filtering would spread
    // the alpha across the middle and move the cut.
    tex->filterMode = FilterMode::Point;
    auto mat = rtest::MakeMaterial("Unlit/Texture", {1, 1, 1, 1});
    mat->EnableKeyword("_ALPHATEST_ON");
    mat->renderQueue = 2450;
    GameObject* g = rtest::MakeShape("leaf", Mesh::Quad({4, 4}), mat, {0, 0, 0});
    (void)g;
    // The texture is not a resource: give it through a tiny renderer-side hook.
    struct TexturedQuad : Renderer {
        ENGINE_COMPONENT(TexturedQuad)
        TexturePtr tex;
        // The same size as the quad it stands in for, so the texture's border falls on the middle
        // of the screen.
        MeshPtr mesh = Mesh::Quad({4, 4});
        void CollectDraws(const DrawContext&, std::vector<DrawItem>& out) override {
            EmitSlots(mesh, transform()->localToWorldMatrix(), out);
            // Only the last item gets the texture, which is enough for one material slot. A
            // material has to be set before the first frame, since an empty slot emits nothing and
            // back() needs an item.
            out.back().texture = tex;
        }
    };
    // Left enabled, the plain white quad would fill the half that is meant to be cut away.
    g->GetComponent<MeshRenderer>()->SetEnabled(false);
    auto* q = g->AddComponent<TexturedQuad>();
    q->tex = tex;
    q->SetMaterial(mat);
    Frame();
    EXPECT_TRUE(Near(Pixel(20, 32), kWhite));
    // The right half has alpha 0, so the pixel is discarded and the clear colour shows.
    EXPECT_TRUE(Near(Pixel(44, 32), kBlue));
}

TEST_F(GlRender, WorldTextRendersGlyphPixels) {
    if (TextSystem::Get().defaultFont().empty()) GTEST_SKIP() << "no DejaVu Sans installed";
    GameObject* g = GameObject::Create("Label");
    auto* t = g->AddComponent<WorldText>();
    t->SetText("88");
    t->fontSize = 10;
    t->characterSize = 1.5f;
    t->color = {1, 1, 0, 1};
    Frame();
    auto px = Screen();
    // Ink is a pixel with both red and green, so the yellow glyphs count and the blue background
    // doesn't.
    int ink = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        if (px[i] > 100 && px[i + 1] > 100) ++ink;
    EXPECT_GT(ink, 30);
    // An upper bound as well, so that a text filling the view as a solid block fails.
    EXPECT_LT(ink, 64 * 64 / 2);
    // Seen from behind it is still drawn (double-sided) and billboarding faces the camera.
    t->billboard = true;
    g->transform()->SetEulerAngles({0, 180, 0});
    Frame();
    px = Screen();
    int ink2 = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        if (px[i] > 100 && px[i + 1] > 100) ++ink2;
    // Allows a fifth plus two pixels of difference: with 100 ink pixels, 78 to 122 pass.
    EXPECT_NEAR(ink2, ink, ink / 5 + 2);
}

TEST_F(GlRender, NeighbouringTextsMergeIntoOneDrawWithTheSamePixels) {
    if (TextSystem::Get().defaultFont().empty()) GTEST_SKIP() << "no DejaVu Sans installed";
    WorldText* texts[3];
    const float xs[] = {-1.4f, 0.0f, 1.4f};
    for (int i = 0; i < 3; ++i) {
        GameObject* g = GameObject::Create("Label");
        // Position, depth, turn and colour differ between the labels, so a merged draw that
        // applied one label's values to all of them would show up in the pixels.
        g->transform()->SetPosition({xs[i], 0, float(i) * 0.3f});
        g->transform()->SetEulerAngles({0, 0, float(i) * 20.0f});
        texts[i] = g->AddComponent<WorldText>();
        texts[i]->SetText("8");
        texts[i]->fontSize = 10;
        texts[i]->characterSize = 1.5f;
        texts[i]->color = i == 1 ? Color{0, 1, 1, 0.6f} : Color{1, 1, 0, 1};
    }
    Frame();
    // Copied, not referenced, because the next Frame() renews the statistics.
    const RenderStats merged = RenderService::Get().lastFrameStats();
    auto once = Screen();
    // A copy of the material for the middle one keeps all three apart.
    texts[1]->SetMaterial(std::make_shared<Material>(*TextSystem::Get().defaultMaterial()));
    Frame();
    const RenderStats apart = RenderService::Get().lastFrameStats();
    auto separate = Screen();
    // One call went out and the other two labels joined it.
    EXPECT_EQ(merged.drawCalls, 1);
    EXPECT_EQ(merged.instanced, 2);
    // The outer labels still share a material, but they can't be merged past the blending one
    // between them, so all three go out alone.
    EXPECT_EQ(apart.drawCalls, 3);
    EXPECT_EQ(merged.triangles, apart.triangles);
    ASSERT_EQ(once.size(), separate.size());
    int ink = 0, off = 0;
    for (size_t i = 0; i < once.size(); i += 4) {
        // Green is strong in yellow and, at 0.6 * 255 = 153, in the see-through cyan too, so this
        // one channel counts both.
        ink += once[i + 1] > 100;
        // Counts channels, not pixels, and lets rounding differences of up to 2 pass.
        for (int c = 0; c < 3; ++c) off += std::abs(int(once[i + c]) - int(separate[i + c])) > 2;
    }
    EXPECT_GT(ink, 60);
    EXPECT_EQ(off, 0);
}

TEST_F(GlRender, StandardShaderLightsFacesTowardTheLight) {
    auto white = rtest::MakeMaterial("Standard", {1, 1, 1, 1});
    rtest::MakeShape("ball", Mesh::Sphere(1.0f), white, {0, 0, 0});
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    // The visible side of the ball faces -Z, straight into light that travels along +Z.
    sun->transform()->SetEulerAngles({0, 0, 0});  // shining along +Z, onto the lit side we see
    RenderService::Get().ambientLight = {0.2f, 0.2f, 0.2f, 1};
    Frame();
    int lit = Pixel(32, 32).r;
    sun->transform()->SetEulerAngles({0, 180, 0});  // from behind
    Frame();
    int dark = Pixel(32, 32).r;
    EXPECT_GT(lit, 240);
    // 0.2 * 255 = 51: with the light behind the ball, nothing is added to the ambient part.
    EXPECT_NEAR(dark, 51, 3);  // ambient only
}

TEST_F(GlRender, RenderTexturePassThroughHooks) {
    RedCube();
    // Both hooks capture this variable by reference, so it has to outlive the frames they run in.
    RenderTexturePtr frameRt;
    // Runs before the camera picks its target, so the whole render goes into the temporary
    // texture.
    cam->AddPreRenderHook([&](Camera& c) {
        frameRt = RenderTexture::GetTemporary(Screen::width(), Screen::height(), 16);
        c.targetTexture = frameRt;
    });
    cam->AddPostRenderHook([&](Camera& c) {
        // The order matters: the camera lets go of the texture, the picture is copied to the
        // screen, and only then does the texture return to the pool, where another request could
        // take it.
        c.targetTexture = nullptr;
        RenderService::Get().Blit(frameRt, nullptr);
        RenderTexture::ReleaseTemporary(frameRt);
    });
    Frame();
    EXPECT_TRUE(Near(Pixel(32, 32), kRed));
    EXPECT_TRUE(Near(Pixel(2, 2), kBlue));
    // frameRt still holds the texture after its release, and nothing has drawn into it since.
    auto rtPixels = RenderService::Get().ReadPixels(frameRt, {32, 32, 1, 1});
    ASSERT_EQ(rtPixels.size(), 4u);
    EXPECT_EQ(rtPixels[0], 255);
    EXPECT_EQ(rtPixels[2], 0);
}

TEST_F(GlRender, CameraIntoItsOwnTargetLeavesTheScreen) {
    RedCube();
    cam->targetTexture = std::make_shared<RenderTexture>(32, 32, 16);
    GameObject* other = rtest::MakeCamera({0, 0, -5});
    // Takes away the main camera's tag, so that the first camera keeps that role.
    other->SetTag("Untagged");
    auto* screenCam = other->GetComponent<Camera>();
    screenCam->clearColor = {0, 1, 0, 1};
    screenCam->cullingMask = 0;  // draws nothing but its clear colour
    Frame();
    // Green shows that the second camera had the screen to itself; a red centre would mean the
    // first one leaked out of its target.
    EXPECT_TRUE(Near(Pixel(32, 32), {0, 255, 0, 255}));
    // The centre of the 32 x 32 target, where the cube has to be.
    auto px = RenderService::Get().ReadPixels(cam->targetTexture, {16, 16, 1, 1});
    ASSERT_EQ(px.size(), 4u);
    EXPECT_EQ(px[0], 255);
}

TEST_F(GlRender, DepthNormalsOutlineDarkensSilhouettes) {
    cam->clearColor = {1, 1, 1, 1};
    rtest::MakeShape("cube", Mesh::Box(), rtest::MakeMaterial("Unlit/Color", {1, 1, 1, 1}),
                     {0, 0, 0});
    Frame();
    int left = int(cam->WorldToScreenPoint({-0.5f, 0, -0.5f}).x);
    // Takes the darkest of five pixels around the edge, because the outline may fall on either
    // side of it.
    auto darkest = [&] {
        int d = 255;
        for (int x = left - 2; x <= left + 2; ++x) d = std::min<int>(d, Pixel(x, 32).r);
        return d;
    };
    EXPECT_EQ(darkest(), 255);  // white on white: nothing to see
    cam->depthTextureMode = int(DepthTextureMode::DepthNormals);
    cam->gameObject()->AddComponent<EdgeDetectEffect>();
    Frame();
    // The colours are still white on white, so the line can only come from the depth and normals.
    EXPECT_LT(darkest(), 60);
    EXPECT_TRUE(Near(Pixel(32, 32), kWhite));  // inside a face: no edge
    EXPECT_TRUE(Near(Pixel(2, 2), kWhite));
}

TEST_F(GlRender, UiListsDrawTopLeftAndClip) {
    UiDrawList l;
    auto quad = [&](glm::vec2 a, glm::vec2 b, glm::u8vec4 c) {
        // Indices count from the start of the whole list, so each quad adds the number of vertices
        // already there.
        uint32_t base = uint32_t(l.vertices.size());
        l.vertices.push_back({a, {0, 1}, c});
        l.vertices.push_back({{b.x, a.y}, {1, 1}, c});
        l.vertices.push_back({b, {1, 0}, c});
        l.vertices.push_back({{a.x, b.y}, {0, 0}, c});
        // Two triangles that share the diagonal from a to b.
        l.indices.insert(l.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    quad({0, 0}, {16, 16}, {255, 0, 0, 255});
    quad({32, 32}, {64, 64}, {0, 255, 0, 128});
    l.cmds.push_back({nullptr, 0, 6, {0, 0, -1, -1}});
    // Starts at index 6, after the first quad, and keeps only x and y from 32 to 40 of a 32 px
    // square.
    l.cmds.push_back({nullptr, 6, 6, {32, 32, 8, 8}});  // clipped to an 8 px square
    RenderService::Get().SubmitUi(l);
    Frame();
    // UI y runs down while pixels are read from the bottom, so row 60 of 64 is about 3 px below
    // the top.
    EXPECT_TRUE(Near(Pixel(4, 60), kRed));  // top-left in UI space
    EXPECT_TRUE(Near(Pixel(4, 4), kBlue));  // bottom-left untouched
    // Read at about y = 35 in UI space, inside the clip. Alpha 128 / 255 is about 0.5, which
    // leaves 128 of green and 127 of blue.
    EXPECT_TRUE(
        Near(Pixel(36, 28), {0, 128, 127, 255}, 3));  // half green over blue, inside the clip
    EXPECT_TRUE(Near(Pixel(50, 10), kBlue));          // outside the clip
    Frame();                                          // lists last one frame
    EXPECT_TRUE(Near(Pixel(4, 60), kBlue));
    // A list pointing past its vertices is refused, not drawn.
    UiDrawList bad = l;
    // The list has 8 vertices, so 999 is far out of range. The rest is the good list from above,
    // so only this index can be the reason for the refusal.
    bad.indices[0] = 999;
    int before = Log::ProblemCount();
    RenderService::Get().SubmitUi(bad);
    Frame();
    EXPECT_EQ(Log::ProblemCount(), before + 1);
}

TEST_F(GlRender, ParticlesDrawAdditively) {
    cam->clearColor = {0, 0, 0, 1};
    GameObject* g = GameObject::Create("Splash");
    auto* p = g->AddComponent<ParticleSystem>();
    p->rateOverTime = 0;
    // Without speed the particles stay on the emitter, in the middle of the view.
    p->startSpeed = 0;
    p->startSize = 2;
    p->shape = ParticleShape::Point;
    p->startColor = {1, 0.2f, 0.2f, 1};
    p->bursts = {{0, 5, 1, 0.01f}};
    Frame();
    glm::u8vec4 c = Pixel(32, 32);
    // The background is black, so what is read here comes from the particles alone.
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.b, c.r);
    EXPECT_LT(Pixel(2, 2).r, 5);
}

TEST_F(GlRender, SkinnedMeshDrawsWhereItsBonesAre) {
    auto mesh = Mesh::Box();
    std::vector<BoneWeight> w(mesh->vertices().size());
    // All the weight goes to the first influence, so the mesh follows a single bone rigidly.
    for (auto& b : w) b.weight = {1, 0, 0, 0};
    mesh->SetBoneWeights(w);
    GameObject* body = GameObject::Create("Body");
    GameObject* bone = GameObject::Create("Bone", body->transform());
    // The bind pose is the bone's inverse matrix at rest. Multiplied by the bone's unchanged
    // matrix it cancels out, so the first frame shows the box where it was modelled.
    mesh->SetBindposes({bone->transform()->worldToLocalMatrix()});
    auto* smr = body->AddComponent<SkinnedMeshRenderer>();
    smr->sharedMesh = mesh;
    smr->bones = {bone->transform()};
    smr->SetMaterial(rtest::MakeMaterial("Unlit/Color", {1, 0, 0, 1}));
    Frame();
    EXPECT_TRUE(Near(Pixel(32, 32), kRed));
    bone->transform()->SetPosition({1.6f, 0, 0});
    Frame();
    // Only the bone moved. A mesh drawn by the body's own transform would still cover the centre.
    EXPECT_TRUE(Near(Pixel(32, 32), kBlue));
    int x = int(cam->WorldToScreenPoint({1.6f, 0, 0}).x);
    EXPECT_TRUE(Near(Pixel(x, 32), kRed));
}

TEST_F(GlRender, MirroredObjectsStayVisible) {
    // A one-sided quad: drawn only if its winding is read the right way round.
    GameObject* q = rtest::MakeShape("card", Mesh::Quad({2, 2}),
                                     rtest::MakeMaterial("Unlit/Color", {1, 0, 0, 1}), {0, 0, 0});
    Frame();
    EXPECT_TRUE(Near(Pixel(32, 32), kRed));
    // A negative scale on one axis reverses the winding on screen, so the side to cull has to be
    // swapped or the card would vanish.
    q->transform()->SetLocalScale({-1, 1, 1});
    Frame();
    EXPECT_TRUE(Near(Pixel(32, 32), kRed));
    q->transform()->SetEulerAngles({0, 180, 0});  // now its back faces the camera
    q->transform()->SetLocalScale({1, 1, 1});
    Frame();
    // Turning doesn't mirror, so the back face is culled. This also shows that culling is on,
    // without which the checks above would prove nothing.
    EXPECT_TRUE(Near(Pixel(32, 32), kBlue));
}

TEST_F(GlRender, ObjectsSharingMeshAndMaterialGoOutInOneCall) {
    auto box = Mesh::Box({0.5f, 0.5f, 0.5f});
    auto red = rtest::MakeMaterial("Unlit/Color", {1, 0, 0, 1});
    const float xs[] = {-1.5f, -0.5f, 0.5f, 1.5f};
    for (float x : xs) rtest::MakeShape("cube", box, red, {x, -1, 0});
    rtest::MakeShape("white", box, rtest::MakeMaterial("Unlit/Color", {1, 1, 1, 1}), {0, 1, 0});
    Frame();
    const RenderStats& s = RenderService::Get().lastFrameStats();
    // One call for the four red cubes and one for the white one. The three cubes that joined the
    // first are counted as instanced, and the triangles are those of all five boxes.
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(s.instanced, 3);
    EXPECT_EQ(s.triangles, 5 * 12);
    // Each cube where its own matrix puts it, the gaps between them left clear.
    for (float x : xs) {
        // The front face of a box 0.5 deep, a quarter unit nearer than its centre.
        glm::vec3 p = cam->WorldToScreenPoint({x, -1, -0.25f});
        EXPECT_TRUE(Near(Pixel(int(p.x), int(p.y)), kRed)) << x;
        // The cubes stand 1 apart and are 0.5 wide, so x + 0.5 is the middle of the gap.
        glm::vec3 gap = cam->WorldToScreenPoint({x + 0.5f, -1, -0.25f});
        // The last cube, at 1.5, has no neighbour to its right and so no gap to check.
        if (x < 1) {
            EXPECT_TRUE(Near(Pixel(int(gap.x), int(gap.y)), kBlue)) << x;
        }
    }
    glm::vec3 w = cam->WorldToScreenPoint({0, 1, -0.25f});
    EXPECT_TRUE(Near(Pixel(int(w.x), int(w.y)), kWhite));
}

TEST_F(GlRender, WithoutACameraTheScreenIsBlack) {
    cam->clearColor = {1, 1, 1, 1};
    Frame();
    EXPECT_TRUE(Near(Pixel(10, 10), kWhite));
    // cam dangles from here on and must not be used again in this test.
    DestroyImmediate(cam->gameObject());
    Frame();
    // The screen is cleared even without a camera; otherwise the white of the last frame would
    // stay.
    EXPECT_TRUE(Near(Pixel(10, 10), {0, 0, 0, 255}));
}

TEST_F(GlRender, WindowPassesEventsOnAndStopsOnQuit) {
    std::vector<Uint32> seen;
    // The callback keeps a reference to the local list, so it is valid only within this test.
    window->onEvent = [&](const SDL_Event& e) { seen.push_back(e.type); };
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    EXPECT_TRUE(window->PollEvents());
    // Searched for rather than compared with the whole list, since SDL may have queued window
    // events of its own.
    EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32(SDL_USEREVENT)), seen.end());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event ends the loop through the return value, and the flag stays readable
    // afterwards.
    EXPECT_FALSE(window->PollEvents());
    EXPECT_TRUE(window->quitRequested());
}

TEST_F(GlRender, FramePacerReportsHostTime) {
    FramePacer pacer;
    double a = pacer.Wait(0);
    double b = pacer.Wait(1000);
    // The first wait may report zero, having no call before it; the second has to report time that
    // passed.
    EXPECT_GE(a, 0.0);
    EXPECT_GT(b, 0.0);
    EXPECT_GE(pacer.lateFrames(), 0);
}

TEST_F(GlRender, ScreenshotWritesThePng) {
    RedCube();
    Frame();
    auto path = std::filesystem::temp_directory_path() / "linesword_render_test" / "shot.png";
    // Removes the picture of an earlier run, which could otherwise pass for a new one. A missing
    // file is no error here.
    std::filesystem::remove(path);
    ASSERT_TRUE(window->SaveScreenshot(path.string()));
    int w = 0, h = 0, comp = 0;
    // Asks for 4 channels whatever the file holds, so the offsets below can count 4 bytes a pixel.
    unsigned char* px = stbi_load(path.string().c_str(), &w, &h, &comp, 4);
    ASSERT_TRUE(px);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    // Row 32, column 32: (32 * 64 + 32) * 4 = byte 8320.
    const unsigned char* centre = px + (32 * 64 + 32) * 4;
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    const unsigned char* corner = px;  // top-left of the image
    EXPECT_EQ(corner[2], 255);
    stbi_image_free(px);
    // A path that can't be written has to come back as false, not as a crash.
    EXPECT_FALSE(window->SaveScreenshot("/proc/nope/shot.png"));
}

class GlResize : public GlRender {
  protected:
    // The size has to be set before the base setup, which opens the window with it.
    void SetUp() override {
        width = height = 128;
        GlRender::SetUp();
    }
};

TEST_F(GlResize, ResizeKeepsTheAspect) {
    RedCube();
    // What the window reports when the user drags it to 128 x 64 (the offscreen driver keeps
    // its surface, so the event is delivered by hand; the surface is big enough).
    RenderService::Get().OnDrawableResized({128, 64});
    ASSERT_EQ(Screen::width(), 128);
    ASSERT_EQ(Screen::height(), 64);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    Frame();
    // The cube stays square on screen.
    int w = 0, h = 0;
    // Counts red pixels along the row and the column through the centre of the new 128 x 64 area.
    // With the old aspect of 1 the cube would come out twice as wide as high.
    for (int x = 0; x < 128; ++x) w += Near(Pixel(x, 32), kRed);
    for (int y = 0; y < 64; ++y) h += Near(Pixel(64, y), kRed);
    EXPECT_NEAR(w, h, 1);
    EXPECT_GT(w, 8);
}

class GlMsaa : public GlRender {
  protected:
    // The sample count is a request made before the window opens.
    void SetUp() override {
        msaa = 4;
        GlRender::SetUp();
    }
};

TEST_F(GlMsaa, MultisampledScreenReadsBack) {
    RedCube();
    Frame();
    // The driver may grant no samples, so zero is accepted, and the picture has to be right either
    // way.
    EXPECT_GE(window->msaaSamples(), 0);
    EXPECT_TRUE(Near(Pixel(32, 32), kRed));
    EXPECT_TRUE(Near(Pixel(2, 2), kBlue));
}

class Gles : public GlRender {
  protected:
    // Selects the GL flavour before the window and its context are created.
    void SetUp() override {
        gles = true;
        GlRender::SetUp();
    }
};

TEST_F(Gles, SameDrawingOnGles3) {
    // Checked first, because on a desktop context the pixels below would match without testing
    // GLES.
    EXPECT_TRUE(window->isGles());
    RedCube();
    Frame();
    EXPECT_TRUE(Near(Pixel(32, 32), kRed));
    EXPECT_TRUE(Near(Pixel(2, 2), kBlue));
}

}  // namespace
