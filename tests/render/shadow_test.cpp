// Shadows and the sky drawn by real GL (offscreen EGL), GL 3.3 core and GLES 3, read back pixel
// by pixel; and the shadow map's box, checked headless.
#include <gtest/gtest.h>

#include "engine/render/shadow_fit.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// A white floor seen straight from above, a cube hovering over its middle and a sun 60 degrees
// up, shining towards +z: the cube's shadow lies 1.1 units "north" of it, where the camera sees
// the floor (north is up on screen).
class GlShadow : public rtest::WithGl, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        gles = GetParam();
        rtest::WithGl::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GameObject* cam = rtest::MakeCamera({0, 10, 0}, true, 5);
        cam->transform()->SetEulerAngles({90, 0, 0});
        auto white = rtest::MakeMaterial("Standard", {1, 1, 1, 1});
        floor = rtest::MakeShape("floor", Mesh::Box({10, 0.2f, 10}), white, {0, 0, 0});
        cube = rtest::MakeShape("cube", Mesh::Box(), white, {0, 2, 0});
        GameObject* sunObj = GameObject::Create("Sun");
        sunObj->transform()->SetEulerAngles({60, 0, 0});
        sun = sunObj->AddComponent<Light>();
        sun->shadows = LightShadows::Hard;
        RenderService::Get().ambientLight = {0.2f, 0.2f, 0.2f, 1};
    }
    // Red of the floor where the shadow falls, and far from it.
    int InShadow() { return Pixel(32, 32 + 7).r; }
    int InTheOpen() { return Pixel(32, 12).r; }
    GameObject *floor = nullptr, *cube = nullptr;
    Light* sun = nullptr;
};

struct ShadowCase {
    const char* name;
    LightShadows mode;
    float strength;
    bool casts, receives;
    int darkness;  // red taken off the shaded floor: 255 lit to 51 (ambient) at full strength
};

TEST_P(GlShadow, CastersShadeReceiversOnlyWhereAsked) {
    const ShadowCase cases[] = {
        {"hard, full strength", LightShadows::Hard, 1.0f, true, true, 204},
        {"soft, full strength", LightShadows::Soft, 1.0f, true, true, 204},
        {"half strength", LightShadows::Hard, 0.5f, true, true, 94},
        {"shadows off", LightShadows::None, 1.0f, true, true, 0},
        {"the cube casts none", LightShadows::Hard, 1.0f, false, true, 0},
        {"the floor receives none", LightShadows::Hard, 1.0f, true, false, 0},
    };
    for (const ShadowCase& c : cases) {
        SCOPED_TRACE(c.name);
        sun->shadows = c.mode;
        sun->shadowStrength = c.strength;
        cube->GetComponent<MeshRenderer>()->castShadows = c.casts;
        floor->GetComponent<MeshRenderer>()->receiveShadows = c.receives;
        Frame();
        int open = InTheOpen();
        EXPECT_GT(open, 240);  // 0.2 ambient + sin 60 of the light: white
        EXPECT_NEAR(open - InShadow(), c.darkness, 8);
    }
}

TEST_P(GlShadow, NothingShadedBeyondTheShadowDistanceAndTheCubeLitOnTop) {
    Frame();
    EXPECT_LT(InShadow(), 80);
    EXPECT_GT(Pixel(32, 32).r, 240);          // the top of the cube does not shade itself
    RenderService::Get().shadowDistance = 2;  // the floor is 10 units from the camera
    Frame();
    EXPECT_GT(InShadow(), 240);
    RenderService::Get().shadowDistance = 35;
}

TEST_P(GlShadow, TheShadowPassCostsOneCallPerMeshAtMost) {
    Frame();
    const int one = RenderService::Get().lastFrameStats().drawCalls;
    sun->shadows = LightShadows::None;
    Frame();
    const int none = RenderService::Get().lastFrameStats().drawCalls;
    EXPECT_EQ(one - none, 1);  // floor and cube are small: merged into one depth draw
    // Forty more cubes of one mesh out of the camera's view, yet between the light and the
    // floor: they shade it, and go out in the same single depth draw.
    auto white = rtest::MakeMaterial("Standard", {1, 1, 1, 1});
    MeshPtr box = Mesh::Box({0.3f, 0.3f, 0.3f});
    for (int i = 0; i < 40; ++i)
        rtest::MakeShape("c", box, white, {-4.5f + 0.2f * float(i), 30, -15});
    sun->shadows = LightShadows::Hard;
    Frame();
    EXPECT_EQ(RenderService::Get().lastFrameStats().drawCalls, one);
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlShadow, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles3" : "Gl33"; });

class GlSky : public rtest::WithGl, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        gles = GetParam();
        rtest::WithGl::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        camObj = rtest::MakeCamera({0, 0, -5});
        cam = camObj->GetComponent<Camera>();
        cam->clearFlags = CameraClearFlags::Skybox;
        sky = std::make_shared<Material>();
        sky->shader = "Skybox/Gradient";
        sky->SetColor("_TopColor", {0, 0, 1, 1});
        sky->SetColor("_HorizonColor", {1, 1, 1, 1});
        sky->SetColor("_BottomColor", {0, 1, 0, 1});
    }
    GameObject* camObj = nullptr;
    Camera* cam = nullptr;
    MaterialPtr sky;
};

TEST_P(GlSky, GradientFromTheViewsRaysOrTheClearColourWithoutOne) {
    Frame();  // no Skybox component yet: the clear colour
    EXPECT_EQ(glm::ivec3(Pixel(32, 60)), glm::ivec3(0, 0, 255));
    camObj->AddComponent<Skybox>()->material = sky;
    Frame();
    // Looking level: white at the horizon, bluer above, greener below.
    glm::ivec3 mid(Pixel(32, 32)), up(Pixel(32, 62)), down(Pixel(32, 1));
    EXPECT_GT(mid.r, 240);
    EXPECT_GT(mid.g, 240);
    EXPECT_LT(up.r, 200);
    EXPECT_GT(up.b, 240);
    EXPECT_LT(down.r, 200);
    EXPECT_GT(down.g, 240);
    // Orthographic: the horizon colour at the bottom, the top colour at the top.
    cam->orthographic = true;
    Frame();
    EXPECT_GT(Pixel(32, 0).r, 240);
    EXPECT_LT(Pixel(32, 63).r, 12);
    EXPECT_GT(Pixel(32, 63).b, 240);
    // Drawn behind the scene.
    rtest::MakeShape("cube", Mesh::Box(), rtest::MakeMaterial("Unlit/Color", {1, 0, 0, 1}),
                     {0, 0, 0});
    Frame();
    EXPECT_EQ(glm::ivec3(Pixel(32, 32)), glm::ivec3(255, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlSky, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles3" : "Gl33"; });

// ---- the shadow map's box, headless --------------------------------------------------------

TEST(ShadowFit, TheBoxHoldsTheReceiversOnWholeTexels) {
    const glm::vec3 forward = glm::normalize(glm::vec3(-0.3f, -0.6f, 0.7f));
    for (float shift : {0.0f, 0.013f, 0.5f, 3.77f}) {
        SCOPED_TRACE(shift);
        Bounds seen = Bounds::FromMinMax({-5 + shift, -9, 0}, {5 + shift, 8, 1});
        ShadowBox box = FitShadowBox(forward, seen, 1024);
        ASSERT_TRUE(box.valid);
        for (int i = 0; i < 8; ++i) {
            glm::vec3 c(i & 1 ? seen.max().x : seen.min().x, i & 2 ? seen.max().y : seen.min().y,
                        i & 4 ? seen.max().z : seen.min().z);
            glm::vec3 p(box.view * glm::vec4(c, 1));
            EXPECT_GE(p.x, box.min.x);
            EXPECT_LE(p.x, box.max.x);
            EXPECT_GE(p.y, box.min.y);
            EXPECT_LE(p.y, box.max.y);
        }
        // The corner on the texel grid and the texel the same whatever the shift: a camera
        // that moves does not make shadow edges crawl.
        float texel = box.worldPerTexel.x;
        EXPECT_NEAR(box.min.x / texel, std::round(box.min.x / texel), 1e-2f);
        EXPECT_NEAR(box.min.y / texel, std::round(box.min.y / texel), 1e-2f);
        EXPECT_FLOAT_EQ(texel,
                        FitShadowBox(forward, Bounds::FromMinMax({-5, -9, 0}, {5, 8, 1}), 1024)
                            .worldPerTexel.x);
    }
    EXPECT_FALSE(FitShadowBox(forward, Bounds{}, 1024).valid);
    EXPECT_FALSE(FitShadowBox(glm::vec3(0), Bounds::FromMinMax({0, 0, 0}, {1, 1, 1}), 1024).valid);
}

TEST(ShadowFit, CastersCountWhenTheyCanShadeTheBox) {
    // A light straight down: light space x, y are across the ground, z goes down.
    ShadowBox box = FitShadowBox({0, -1, 0}, Bounds::FromMinMax({-5, -0.1f, -5}, {5, 0, 5}), 512);
    ASSERT_TRUE(box.valid);
    const float groundNear = box.min.z;
    struct Case {
        const char* name;
        Bounds b;
        bool casts;
    } cases[] = {
        {"high above the ground", Bounds::FromMinMax({-1, 20, -1}, {1, 21, 1}), true},
        {"standing on it", Bounds::FromMinMax({-1, 0, -1}, {1, 2, 1}), true},
        {"beside the box", Bounds::FromMinMax({8, 1, 8}, {9, 2, 9}), false},
        {"under the ground", Bounds::FromMinMax({-1, -30, -1}, {1, -29, 1}), false},
        {"empty", Bounds{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IncludeCaster(box, c.b), c.casts) << c.name;
    EXPECT_LT(box.min.z, groundNear - 19);  // widened towards the light for the high one
    FinishShadowBox(box);
    glm::vec4 top = box.viewProj * glm::vec4(0, 21, 0, 1),
              ground = box.viewProj * glm::vec4(0, 0, 0, 1);
    EXPECT_GE(top.z, -1.0f);
    EXPECT_LE(ground.z, 1.0f);
    EXPECT_LT(top.z, ground.z);
}

TEST(ShadowFit, ViewSliceCornersStopAtTheAskedDistance) {
    glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 1.0f, 100.0f);
    auto corners = ViewSliceCorners(glm::inverse(proj), 1.0f, 100.0f, 1.0f, 10.0f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(corners[size_t(i)].z, 1.0f, 1e-3f);
    for (int i = 4; i < 8; ++i) {
        EXPECT_NEAR(corners[size_t(i)].z, 10.0f, 1e-2f);
        EXPECT_NEAR(std::abs(corners[size_t(i)].y), 10.0f * std::tan(glm::radians(30.0f)), 1e-2f);
    }
}

}  // namespace
