// Camera conversions without any GL: they use the logical screen size.
#include <gtest/gtest.h>

#include <cmath>

#include "render_fixture.h"

using namespace engine;

namespace {

// Checks the camera's conversions between world, viewport and screen space against values worked
// out by hand, on a logical screen of 540 x 960. Screen points count pixels from the bottom left,
// and their z is the distance along the view axis, which is what lets a point be converted back.
// The later tests cover what surrounds the conversions: which camera is the main one, camera
// order, unusable lens values, render hooks and the pool of temporary targets.
class CameraMath : public rtest::Headless {};

// The tolerance is absolute and shared by the three axes, so for a screen point it means a
// thousandth of a pixel in x and y but of a world unit in z.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraMath, DefaultScreenIsPortrait540x960) {
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    Camera* c = rtest::MakeCamera({0, 0, -10})->GetComponent<Camera>();
    EXPECT_EQ(c->pixelWidth(), 540);
    EXPECT_EQ(c->pixelHeight(), 960);
    EXPECT_FLOAT_EQ(c->aspect(), 540.0f / 960.0f);
}

TEST_F(CameraMath, OrthographicMapsWorldToScreenAsComputed) {
    // The size is half the visible height, so 5 shows ten world units from bottom to top.
    Camera* c = rtest::MakeCamera({1, 2, -10}, true, 5)->GetComponent<Camera>();
    // Half the visible width: 5 * 0.5625 = 2.8125.
    float halfW = 5 * 540.0f / 960.0f;
    struct Case {
        glm::vec3 world;
    } cases[] = {{{1, 2, 0}}, {{0, 0, 0}}, {{3.5f, -1, 4}}, {{1 - halfW, 7, 0}}};
    // The point {3.5, -1, 4} gives x = (2.5 / 2.8125 + 1) * 270 = 510 and y = (-3 / 5 + 1) * 480 =
    // 192, at depth 14. The last point is the top left corner of the view, (0, 960).
    for (auto& k : cases) {
        glm::vec3 s = c->WorldToScreenPoint(k.world);
        float x = ((k.world.x - 1) / halfW + 1) * 0.5f * 540;
        float y = ((k.world.y - 2) / 5 + 1) * 0.5f * 960;
        // The camera stands at z = -10 and looks along +Z, so the depth is the world z plus 10.
        ExpectNear(s, {x, y, k.world.z + 10});
        ExpectNear(c->ScreenToWorldPoint(s), k.world);
    }
}

TEST_F(CameraMath, PerspectiveRoundTripKeepsDepth) {
    GameObject* g = rtest::MakeCamera({0, 3, -8});
    g->transform()->SetEulerAngles({20, 30, 0});
    Camera* c = g->GetComponent<Camera>();
    c->fieldOfView = 50;
    glm::vec3 points[] = {{0, 0, 0}, {2, 1, 3}, {-4, 0.5f, 10}, {0.1f, 2.9f, -6}};
    for (auto p : points) {
        glm::vec3 s = c->WorldToScreenPoint(p);
        // z is the distance along the view axis.
        glm::vec3 local =
            glm::inverse(g->transform()->rotation()) * (p - g->transform()->position());
        // Depth is the z of the point in the camera's own axes, not its straight-line distance, so
        // points off to the side don't read as deeper.
        EXPECT_NEAR(s.z, local.z, 1e-4f);
        ExpectNear(c->ScreenToWorldPoint(s), p);
        ExpectNear(c->ViewportToWorldPoint(c->WorldToViewportPoint(p)), p);
    }
}

TEST_F(CameraMath, CentreOfViewIsStraightAhead) {
    GameObject* g = rtest::MakeCamera({0, 10, 0});
    g->transform()->SetEulerAngles({90, 0, 0});  // looking down
    Camera* c = g->GetComponent<Camera>();
    // From a height of 10 the origin lies 10 ahead, in the middle of the screen: 540 / 2 and 960 /
    // 2.
    ExpectNear(c->WorldToScreenPoint({0, 0, 0}), {270, 480, 10});
    ExpectNear(c->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
    Ray r = c->ScreenPointToRay(glm::vec2(270, 480));
    ExpectNear(r.direction, {0, -1, 0});
    // The ray starts on the near plane, not at the camera, so its origin is lower than 10 by the
    // near distance.
    ExpectNear(r.origin, {0, 10 - c->nearClipPlane, 0});
    // Screen right is world +X, screen up is world +Z for a camera looking down.
    EXPECT_GT(c->WorldToScreenPoint({1, 0, 0}).x, 270);
    EXPECT_GT(c->WorldToScreenPoint({0, 0, 1}).y, 480);
}

TEST_F(CameraMath, RayThroughAScreenPointHitsWhatProjectsThere) {
    GameObject* g = rtest::MakeCamera({2, 1, -12});
    g->transform()->SetEulerAngles({5, -10, 0});
    Camera* c = g->GetComponent<Camera>();
    glm::vec3 target(3, -1, 4);
    glm::vec3 s = c->WorldToScreenPoint(target);
    // Dropping the depth leaves only the pixel, so the ray has to recover the direction alone.
    Ray r = c->ScreenPointToRay(glm::vec2(s));
    // Measured from the ray's own origin. A dot product of 1 between the two unit vectors means
    // the target lies on the ray.
    glm::vec3 toTarget = glm::normalize(target - r.origin);
    EXPECT_NEAR(glm::dot(toTarget, r.direction), 1.0f, 1e-5f);
    // Orthographic rays are parallel to the view axis.
    c->orthographic = true;
    // A pixel far from the centre, where a perspective ray would lean away from the axis.
    Ray o = c->ScreenPointToRay(glm::vec2(10, 20));
    ExpectNear(o.direction, g->transform()->forward());
}

TEST_F(CameraMath, SizeFieldsAndResolution) {
    Camera* c = rtest::MakeCamera({0, 0, -10}, true, 8.75f)->GetComponent<Camera>();
    Screen::SetResolution(1080, 2340);
    EXPECT_EQ(c->pixelWidth(), 1080);
    EXPECT_EQ(c->pixelHeight(), 2340);
    // World width visible stays tied to the size and aspect.
    glm::vec3 right = c->ViewportToWorldPoint({1, 0.5f, 10});
    // 8.75 * 1080 / 2340 is about 4.04 units from the centre to the right edge.
    EXPECT_NEAR(right.x, 8.75f * 1080.0f / 2340.0f, 1e-3f);
    Screen::SetResolution(0, 100);  // refused
    EXPECT_EQ(Screen::width(), 1080);
}

TEST_F(CameraMath, ViewportRectOffsetsScreenPoints) {
    Camera* c = rtest::MakeCamera({0, 0, -10}, true, 5)->GetComponent<Camera>();
    c->rect = {0.5f, 0, 0.5f, 0.5f};
    // The rect holds fractions of the screen: half of 540 is 270 and half of 960 is 480.
    EXPECT_EQ(c->pixelRect(), glm::ivec4(270, 0, 270, 480));
    // The centre of the view moves to the centre of the rect: 270 + 135 = 405 and 0 + 240 = 240.
    ExpectNear(c->WorldToScreenPoint({0, 0, 0}), {405, 240, 10});
}

TEST_F(CameraMath, TargetTextureSetsPixelSize) {
    Camera* c = rtest::MakeCamera({0, 0, -10})->GetComponent<Camera>();
    c->targetTexture = std::make_shared<RenderTexture>(128, 64, 16);
    EXPECT_EQ(c->pixelWidth(), 128);
    EXPECT_EQ(c->pixelHeight(), 64);
    // 128 / 64, so the target's shape replaces that of the screen.
    EXPECT_FLOAT_EQ(c->aspect(), 2.0f);
}

TEST_F(CameraMath, MainIsTheFirstEnabledMainCamera) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Camera>();
    GameObject* b = rtest::MakeCamera({0, 0, 0});
    // A was created first, yet the camera from MakeCamera wins. A takes over only while that one
    // is disabled, and with neither usable the result is null.
    EXPECT_EQ(Camera::main(), b->GetComponent<Camera>());
    b->GetComponent<Camera>()->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a->GetComponent<Camera>());
    a->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    b->GetComponent<Camera>()->SetEnabled(true);
    EXPECT_EQ(Camera::main(), b->GetComponent<Camera>());
}

TEST_F(CameraMath, AllCamerasByDepth) {
    Camera* a = GameObject::Create("A")->AddComponent<Camera>();
    Camera* b = GameObject::Create("B")->AddComponent<Camera>();
    a->depth = 2;
    b->depth = -1;
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    // Sorted by rising depth, so -1 comes before 2 although it was created second.
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);
}

TEST_F(CameraMath, UnusableLensIsMadeSafeWithOneLogLine) {
    Camera* c = rtest::MakeCamera({0, 0, -10})->GetComponent<Camera>();
    c->fieldOfView = 0;
    c->nearClipPlane = -1;
    c->farClipPlane = std::nanf("");
    int before = Log::ProblemCount();
    glm::vec3 s = c->WorldToScreenPoint({0, 0, 0});
    c->WorldToScreenPoint({1, 0, 0});
    glm::mat4 p = c->projectionMatrix();
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    EXPECT_TRUE(std::isfinite(p[0][0]) && std::isfinite(p[2][2]));
    // Three conversions used the bad lens, but only one problem may be logged, or a broken camera
    // would flood the log on each frame.
    EXPECT_EQ(Log::ProblemCount(), before + 1);
}

TEST_F(CameraMath, HooksRunAroundTheRenderEvenHeadless) {
    Camera* c = rtest::MakeCamera({0, 0, -10})->GetComponent<Camera>();
    std::vector<std::string> calls;
    int pre = c->AddPreRenderHook([&](Camera&) { calls.push_back("pre"); });
    c->AddPostRenderHook([&](Camera&) { calls.push_back("post"); });
    engine.RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"pre", "post"}));
    c->RemoveRenderHook(pre);
    engine.RunFrames(1);
    // Two calls from the first frame plus the remaining post hook from the second.
    EXPECT_EQ(calls.size(), 3u);
    // A clone does not inherit hooks (they capture their owner).
    GameObject* copy = Instantiate(c->gameObject());
    calls.clear();
    engine.RunFrames(1);
    // Both cameras are in the scene now. The single call is the original's post hook; an inherited
    // one would make it two.
    EXPECT_EQ(calls.size(), 1u);
    (void)copy;
}

TEST_F(CameraMath, TemporaryTargetsArePooled) {
    auto a = RenderTexture::GetTemporary(540, 960, 16);
    RenderTexture::ReleaseTemporary(a);
    auto b = RenderTexture::GetTemporary(540, 960, 16);
    // A released target of the same size and depth is handed out again. It is then in use, so the
    // next request has to get another one.
    EXPECT_EQ(a, b);
    auto c = RenderTexture::GetTemporary(540, 960, 16);
    EXPECT_NE(b, c);
    EXPECT_EQ(b->depthBits(), 16);
}

}  // namespace
