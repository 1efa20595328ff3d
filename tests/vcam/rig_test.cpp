/*
 * Checks how a virtual camera follows and looks at targets, and how the orthographic size adapts
 * to the screen. The follow and look tests set a target, run engine frames and read the camera's
 * own transform, with no brain involved. The screen fit is a pure function tested with a table of
 * sizes.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "vcam/camera_brain.h"
#include "vcam/screen_fit.h"
#include "vcam/virtual_camera.h"

using namespace engine;
using vcam::VirtualCamera;

TEST(Follow, ExactWithoutDamping) {
    Engine e;
    auto* target = GameObject::Create("Boss");
    target->transform()->SetPosition({3, 0, 0});
    auto* cam = GameObject::Create("Cam")->AddComponent<VirtualCamera>();
    cam->follow = target->transform();
    cam->followOffset = {0, 2, -10};
    e.Frame(0.01);
    EXPECT_EQ(cam->transform()->position(), Vec3(3, 2, -10));
    target->transform()->SetPosition({5, 0, 0});
    e.Frame(0.01);
    EXPECT_EQ(cam->transform()->position(), Vec3(5, 2, -10));
}

// Damping is the time after which 1 % of the gap remains. Each 0.25 s step leaves 0.01^0.25, about
// 0.316 of it, so the first frame reaches about 6.84 and four frames reach 9.9. The result depends
// on the total time and not on the number of steps.
TEST(Follow, DampingClosesTheGapOverItsTime) {
    Engine e;
    auto* target = GameObject::Create("Boss");
    target->transform()->SetPosition({10, 0, 0});
    auto* cam = GameObject::Create("Cam")->AddComponent<VirtualCamera>();
    cam->follow = target->transform();
    cam->positionDamping = 1.0f;
    e.Frame(0.25);
    float x = cam->transform()->position().x;
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 10.0f);
    for (int i = 0; i < 3; ++i) e.Frame(0.25);  // 1 s in all: 1 % of the gap left
    EXPECT_NEAR(cam->transform()->position().x, 9.9f, 1e-3f);
}

TEST(Follow, ClearedTargetLeavesTheCameraWhereItIsPut) {
    // Putting a slot back home: move it and drop its target.
    Engine e;
    auto* target = GameObject::Create("Boss");
    target->transform()->SetPosition({10, 0, 0});
    auto* home = GameObject::Create("Home");
    home->transform()->SetPosition({-1, 1, -8});
    auto* cam = GameObject::Create("Cam")->AddComponent<VirtualCamera>();
    cam->follow = target->transform();
    e.Frame(0.01);
    cam->transform()->SetPosition(home->transform()->position());
    // The target must be cleared before the next frame, or following would write (10, 0, 0) over
    // the home position. Once it is cleared, the camera no longer touches its position.
    cam->follow = nullptr;
    e.Frame(0.01);
    EXPECT_EQ(cam->transform()->position(), Vec3(-1, 1, -8));
}

TEST(Follow, DestroyedTargetIsIgnored) {
    Engine e;
    auto* target = GameObject::Create("Boss");
    target->transform()->SetPosition({10, 0, 0});
    auto* cam = GameObject::Create("Cam")->AddComponent<VirtualCamera>();
    cam->follow = target->transform();
    e.Frame(0.01);
    // The camera still refers to the destroyed transform in the next frame. It has to notice that
    // and keep the last position it followed to, not fall back to the origin.
    DestroyImmediate(target);
    e.Frame(0.01);
    EXPECT_EQ(cam->transform()->position(), Vec3(10, 0, 0));
}

TEST(LookAt, TurnsForwardTowardsTheTarget) {
    Engine e;
    auto* target = GameObject::Create("T");
    target->transform()->SetPosition({10, 0, 10});
    auto* cam = GameObject::Create("Cam")->AddComponent<VirtualCamera>();
    cam->lookAt = target->transform();
    e.Frame(0.01);
    Vec3 f = cam->transform()->forward();
    // The camera stands at the origin, so the expected direction is the target's position (10, 0,
    // 10) scaled to length 1.
    EXPECT_NEAR(glm::distance(f, glm::normalize(Vec3(1, 0, 1))), 0.0f, 1e-4f);
}

struct FitCase {
    float w, h, expect;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.w << "x" << c.h << " gives " << c.expect;
}
class ScreenFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFit, KeepsTheDesignWidth) {
    auto p = GetParam();
    EXPECT_NEAR(vcam::FitOrthographicSize(8.75f, 1080, 1920, p.w, p.h), p.expect, 1e-3f);
}

// The size scales with height over width relative to the design's 1920 / 1080. For 1536 x 2048
// that is 1.3333 / 1.7778 = 0.75, so 8.75 becomes 6.5625. For 1080 x 2340 the factor is 1.21875,
// which gives 10.6641. The same aspect at more pixels changes nothing.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenFit,
                         ::testing::Values(FitCase{1080, 1920, 8.75f}, FitCase{1440, 2560, 8.75f},
                                           FitCase{1536, 2048, 6.5625f},
                                           FitCase{1080, 2340, 10.6641f},
                                           // Bad input: the design size, unchanged.
                                           FitCase{0, 1920, 8.75f}, FitCase{1080, -5, 8.75f}));
