// Materials: how the renderer reads them, JSON loading, renderer material slots.
#include <gtest/gtest.h>

#include <filesystem>
#include "render_fixture.h"

using namespace engine;

namespace {

// Checks how material settings resolve into render state, how materials, textures and templates
// load, and how renderers hold their material slots. For each test the fixture points the static
// resource root at the fixture directory, so the relative names given to Load and LoadTemplate
// resolve there. The first tests fill a Material by hand and pass it to ResolveMaterialState,
// while later ones go through Resources or a MeshRenderer. Refused input shows up as a null or
// unchanged result together with growth in Log::ProblemCount, which is compared with a value taken
// just before.
class Materials : public rtest::Headless {
  protected:
    void SetUp() override {
        rtest::Headless::SetUp();
        Resources::SetRoot(std::filesystem::path(LINESWORD_FIXTURE_DIR) / "render/Resources");
    }
    // The root is static state that outlives the test object, so it is set to the asset directory
    // again for whatever runs next in the process.
    void TearDown() override {
        Resources::SetRoot(std::filesystem::path(LINESWORD_ASSET_DIR) / "Resources");
    }
};

// The four switchable modes, set the way a game toolbox sets them.
void SetMode(Material& m, int mode) {
    // Row order is the mode number, 0 to 3. The factors are plain integers as a material stores
    // them; the mode test expects 5 and 10 to resolve to SrcAlpha and OneMinusSrcAlpha.
    struct Row {
        int src, dst, zwrite;
        bool test, blend, premul;
        int queue;
    } rows[] = {{1, 0, 1, false, false, false, -1},
                {1, 0, 1, true, false, false, 2450},
                {5, 10, 0, false, true, false, 3000},
                {1, 10, 0, false, false, true, 3000}};
    // There is no range check, so callers must pass 0 to 3.
    const Row& r = rows[mode];
    m.SetInt("_SrcBlend", r.src);
    m.SetInt("_DstBlend", r.dst);
    m.SetInt("_ZWrite", r.zwrite);
    // Keywords are switched off as well as on. Going from mode 2 to mode 1 must clear
    // _ALPHABLEND_ON, or the old mode would leak into the new one.
    auto kw = [&](const char* k, bool on) { on ? m.EnableKeyword(k) : m.DisableKeyword(k); };
    kw("_ALPHATEST_ON", r.test);
    kw("_ALPHABLEND_ON", r.blend);
    kw("_ALPHAPREMULTIPLY_ON", r.premul);
    // Mode 0 stores -1, which leaves the choice of queue to the shader; the mode test expects that
    // to resolve to 2000.
    m.renderQueue = r.queue;
    m.SetFloat("_Mode", float(mode));
}

TEST_F(Materials, RenderingModesGiveTheirBlendDepthAndQueue) {
    // Rows line up with those in SetMode, since both tables are indexed by the same mode number.
    // Queue 2450 still counts as opaque here, and only the 3000 rows are transparent.
    struct Expect {
        BlendFactor src, dst;
        bool zwrite, alphaTest, premultiply, transparent;
        int queue;
    } table[] = {
        {BlendFactor::One, BlendFactor::Zero, true, false, false, false, 2000},
        {BlendFactor::One, BlendFactor::Zero, true, true, false, false, 2450},
        {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, false, false, false, true, 3000},
        {BlendFactor::One, BlendFactor::OneMinusSrcAlpha, false, false, true, true, 3000},
    };
    Material m;
    // Switch through every mode and back, in both directions: nothing sticks.
    for (int mode : {0, 1, 2, 3, 2, 1, 0, 3, 0}) {
        SetMode(m, mode);
        MaterialState s = ResolveMaterialState(m);
        const Expect& e = table[mode];
        EXPECT_EQ(s.src, e.src) << mode;
        EXPECT_EQ(s.dst, e.dst) << mode;
        EXPECT_EQ(s.zwrite, e.zwrite) << mode;
        EXPECT_EQ(s.alphaTest, e.alphaTest) << mode;
        EXPECT_EQ(s.premultiply, e.premultiply) << mode;
        EXPECT_EQ(s.transparentQueue(), e.transparent) << mode;
        EXPECT_EQ(s.queue, e.queue) << mode;
    }
}

TEST_F(Materials, ShadersAndTheirOwnState) {
    struct Case {
        const char* shader;
        bool lit, textured, blends;
        int queue;
    } cases[] = {{"Standard", true, true, false, 2000},
                 {"Unlit/Color", false, false, false, 2000},
                 {"Unlit/Texture", false, true, false, 2000},
                 {"Particles/Additive", false, true, true, 3000}};
    for (auto& c : cases) {
        // A fresh material in each round has no properties set, so the resolved state comes from
        // the shader name alone.
        Material m;
        m.shader = c.shader;
        MaterialState s = ResolveMaterialState(m);
        EXPECT_TRUE(s.knownShader) << c.shader;
        EXPECT_EQ(s.lit, c.lit) << c.shader;
        EXPECT_EQ(s.usesTexture, c.textured) << c.shader;
        EXPECT_EQ(s.blends(), c.blends) << c.shader;
        EXPECT_EQ(s.queue, c.queue) << c.shader;
    }
    // An unrecognised shader name still resolves to a state; only the knownShader flag tells the
    // caller.
    Material unknown;
    unknown.shader = "Legacy/Shiny";
    EXPECT_FALSE(ResolveMaterialState(unknown).knownShader);
    // Out-of-range factors fall back to the shader's own.
    Material odd;
    odd.SetInt("_SrcBlend", 42);
    EXPECT_EQ(ResolveMaterialState(odd).src, BlendFactor::One);
}

TEST_F(Materials, LoadFromJson) {
    auto opaque = Resources::Load<Material>("Material/Opaque");
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->shader, "Standard");
    EXPECT_EQ(opaque->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(opaque->GetInt("_ZWrite"), 1);
    // The loaded material takes its resource path as its name, folder included.
    EXPECT_EQ(opaque->name, "Material/Opaque");
    auto fade = Resources::Load<Material>("Material/Fade");
    ASSERT_TRUE(fade);
    EXPECT_TRUE(fade->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(fade->renderQueue, 3000);
    // The loaded values agree with row 2 of SetMode: blend keyword on, queue 3000, _Mode 2.
    EXPECT_FLOAT_EQ(fade->GetFloat("_Mode"), 2.0f);
    EXPECT_FLOAT_EQ(fade->color().a, 0.5f);
    auto tex = Resources::Load<Material>("Material/Textured");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->mainTexture, "Textures/checker");
    // The four floats are read through the colour accessor, so r and g hold 2 while b and a hold
    // 0.
    EXPECT_EQ(tex->GetColor("_MainTex_ST"), Color(2, 2, 0, 0));
    int before = Log::ProblemCount();
    EXPECT_FALSE(Resources::Load<Material>("Material/BadQueue"));
    EXPECT_FALSE(Resources::Load<Material>("Material/Missing"));
    // The two failed loads together must add at least one log entry; the exact number is left
    // open.
    EXPECT_GT(Log::ProblemCount(), before);
}

TEST_F(Materials, TexturesLoadFromPng) {
    auto t = Resources::Load<Texture>("Textures/checker");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->size(), glm::ivec2(4, 4));
    EXPECT_EQ(t->GetPixel(0, 0), glm::u8vec4(255, 255, 255, 255));
    EXPECT_EQ(t->GetPixel(1, 0), glm::u8vec4(0, 0, 0, 255));
    int before = Log::ProblemCount();
    EXPECT_FALSE(Resources::Load<Texture>("Textures/corrupt"));
    // A name that climbs out of the resource root yields null, like a file that can't be decoded.
    EXPECT_FALSE(Resources::Load<Texture>("../outside"));
    EXPECT_GT(Log::ProblemCount(), before);
}

TEST_F(Materials, PixelsMadeAtRunTimeTrackTheirChanges) {
    // Four bytes per pixel, so a 2 by 2 image needs 16.
    std::vector<uint8_t> px(2 * 2 * 4, 10);
    auto t = Texture::FromPixels(2, 2, px);
    // The rectangle is x, y, width, height, and new pixels start out wholly dirty. Taking it also
    // resets it, so the second call reports width 0, meaning nothing is pending.
    EXPECT_EQ(t->TakeDirtyRect(), glm::ivec4(0, 0, 2, 2));
    EXPECT_EQ(t->TakeDirtyRect().z, 0);
    uint64_t v = t->version();
    t->SetPixel(1, 1, {1, 2, 3, 4});
    EXPECT_GT(t->version(), v);
    EXPECT_EQ(t->GetPixel(1, 1), glm::u8vec4(1, 2, 3, 4));
    EXPECT_EQ(t->TakeDirtyRect(), glm::ivec4(1, 1, 1, 1));
    t->SetPixels(-5, -5, 2, 2, px.data());  // fully outside: ignored
    EXPECT_EQ(t->TakeDirtyRect().z, 0);
    // Reading outside the image gives a zero pixel instead of failing.
    EXPECT_EQ(t->GetPixel(9, 9), glm::u8vec4(0));
}

TEST_F(Materials, SlotsReadAsACopyAndWriteBackWhole) {
    GameObject* g = GameObject::Create("Tile");
    auto* r = g->AddComponent<MeshRenderer>();
    auto a = rtest::MakeMaterial("Standard", {1, 0, 0, 1});
    auto b = rtest::MakeMaterial("Standard", {0, 1, 0, 1});
    auto c = rtest::MakeMaterial("Standard", {0, 0, 1, 1});
    r->SetMaterials({a, b});
    auto mats = r->materials();
    mats[1] = c;  // changing the copy changes nothing...
    EXPECT_EQ(r->GetMaterial(1), b);
    r->SetMaterials(mats);  // ...until it is written back
    EXPECT_EQ(r->GetMaterial(1), c);
    EXPECT_EQ(r->sharedMaterial(), a);

    int before = Log::ProblemCount();
    // Two slots exist, so index 2 is one past the end. The write is refused and doesn't grow the
    // list.
    r->SetMaterial(2, b);
    EXPECT_EQ(r->materialCount(), 2);
    EXPECT_EQ(r->GetMaterial(-1), nullptr);
    // One entry comes from the write to slot 2 and one from the read of slot -1.
    EXPECT_EQ(Log::ProblemCount(), before + 2);
}

TEST_F(Materials, OwnMaterialIsACopyOfTheShared) {
    auto shared = rtest::MakeMaterial("Standard", {1, 1, 1, 1});
    auto* r1 = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* r2 = GameObject::Create("B")->AddComponent<MeshRenderer>();
    r1->SetMaterial(shared);
    r2->SetMaterial(shared);
    // The first call to material() replaces the renderer's shared material with a private copy;
    // later calls return that same pointer.
    MaterialPtr own = r1->material();
    own->SetColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(r1->material(), own);  // made once
    EXPECT_EQ(shared->color(), Color(1));
    // The copy belongs to r1 alone, so the other renderer still points at the original.
    EXPECT_EQ(r2->sharedMaterial(), shared);
    // A clone starts on the shared copy of its template, then makes its own.
    GameObject* copy = Instantiate(r1->gameObject());
    auto* rc = copy->GetComponent<MeshRenderer>();
    // The clone's shared material is r1's grey copy, not the white original that r1 started with.
    EXPECT_EQ(rc->sharedMaterial(), own);
    EXPECT_NE(rc->material(), own);
}

TEST_F(Materials, TemplatesBuildRenderersParticlesAndText) {
    GameObject* tmpl = Resources::LoadTemplate("Prefabs/Crate");
    ASSERT_TRUE(tmpl);
    GameObject* crate = Instantiate(tmpl);
    auto* r = crate->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r);
    // Asserted rather than expected, because the next line uses slot 1.
    ASSERT_EQ(r->materialCount(), 2);
    EXPECT_EQ(r->GetMaterial(1)->name, "Material/Fade");
    auto* f = crate->GetComponent<MeshFilter>();
    ASSERT_TRUE(f && f->mesh());
    EXPECT_EQ(f->mesh()->vertices().size(), 24u);
    auto* label = crate->transform()->Find("Label")->gameObject()->GetComponent<WorldText>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Lv.3");
    EXPECT_EQ(label->anchor, TextAnchor::LowerCenter);
    auto* ps = crate->transform()->Find("Sparks")->gameObject()->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->shape, ParticleShape::Sphere);
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
    EXPECT_FLOAT_EQ(ps->startLifetime.min, 0.5f);
    EXPECT_FLOAT_EQ(ps->colorOverLifetime[0].time, 0.0f);  // sorted
    // Instantiating a particle system doesn't start it.
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Materials, CameraTemplatesReadNamedFields) {
    GameObject* cam = Instantiate(Resources::LoadTemplate("Prefabs/Cam"));
    ASSERT_TRUE(cam);
    auto* c = cam->GetComponent<Camera>();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->orthographic);
    EXPECT_FLOAT_EQ(c->orthographicSize, 8.75f);
    EXPECT_EQ(c->clearFlags, CameraClearFlags::Depth);
    // Layers 0 and 5 become bits 0 and 5, so the mask is 1 + 32 = 33.
    EXPECT_EQ(c->cullingMask, (1u << 0) | (1u << 5));
    // Channels run from 0 to 1, so a byte value of 16 becomes about 0.063.
    EXPECT_NEAR(c->clearColor.r, 16 / 255.0f, 1e-5f);
    EXPECT_FLOAT_EQ(c->depth, 2);
    EXPECT_FLOAT_EQ(cam->GetComponent<EdgeDetectEffect>()->sampleDistance, 2);
    EXPECT_FLOAT_EQ(cam->GetComponent<Light>()->intensity, 0.5f);
    EXPECT_EQ(Camera::main(), c);
}

}  // namespace
