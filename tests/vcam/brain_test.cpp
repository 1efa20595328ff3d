/*
 * Checks how a camera brain picks one virtual camera and moves its own transform and lens to it,
 * by a blend or a cut. Each test creates an Engine first, then the cameras and a brain, and steps
 * time by hand with Frame. One frame has to run before a switch, so that there is a view to blend
 * from. Changes to active state or priority take effect in the next frame, which is also time 0 of
 * the blend, and the results are read from the brain after that.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "vcam/camera_brain.h"
#include "vcam/vcam_system.h"
#include "vcam/virtual_camera.h"

using namespace engine;
using vcam::BlendStyle;
using vcam::CameraBrain;
using vcam::VirtualCamera;

namespace {

// The object is created active and switched off only at the end, before any frame has run, so a
// brain never sees an inactive camera as a candidate. Among cameras left active, the order of the
// calls is the order of enabling, which decides ties in priority.
VirtualCamera* MakeCam(const char* name, Vec3 pos, int priority = 10, bool active = true) {
    auto* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    auto* c = g->AddComponent<VirtualCamera>();
    c->priority = priority;
    g->SetActive(active);
    return c;
}

// The object gets no Camera component: the brain moves its transform without one, and the test
// that needs a real camera adds it itself.
CameraBrain* MakeBrain(float blend, BlendStyle style = BlendStyle::EaseInOut) {
    auto* g = GameObject::Create("Main Camera");
    auto* b = g->AddComponent<CameraBrain>();
    b->defaultBlend = {style, blend};
    return b;
}

// Only one slot's object active, as a slot switcher does it.
void ActivateOnly(std::vector<VirtualCamera*> slots, int index) {
    // Slots change one by one in index order, so for a moment none or two may be active. The brain
    // looks only during a frame and sees just the end state.
    for (int i = 0; i < int(slots.size()); ++i) slots[i]->gameObject()->SetActive(i == index);
}

Vec3 BrainPos(CameraBrain* b) {
    return b->transform()->position();
}

}  // namespace

struct BlendCase {
    const char* name;
    BlendStyle style;
    float elapsed;  // seconds after the switch frame
    float expectX;  // from x = 0 to x = 10 over 1 s
    bool expectBlending;
};
// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// BlendCase; failures then print the case's name instead of its raw bytes.
void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.name;
}

class BlendPosition : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendPosition, AtElapsedTime) {
    Engine e;
    auto p = GetParam();
    auto* a = MakeCam("A", {0, 0, 0});
    auto* b = MakeCam("B", {10, 0, 0}, 10, false);
    auto* brain = MakeBrain(1.0f, p.style);
    // Makes A the live camera first. Without this frame B would be the first camera seen, and a
    // first camera is shown without a blend.
    e.Frame(0.01);
    ASSERT_EQ(brain->ActiveVirtualCamera().Get(), a);
    ActivateOnly({a, b}, 1);
    e.Frame(0.01);  // the brain notices the switch: blend at t = 0
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), b);
    // Advance in quarter seconds (below the frame's delta cap), the rest in one frame.
    float left = p.elapsed;
    // An elapsed time of 0 skips the loop and checks the switch frame itself; 1.5 takes six steps
    // of 0.25. The small threshold keeps a rounding remainder from adding another frame.
    while (left > 1e-6f) {
        float step = std::min(left, 0.25f);
        e.Frame(step);
        left -= step;
    }
    EXPECT_NEAR(BrainPos(brain).x, p.expectX, 1e-3f);
    EXPECT_EQ(brain->IsBlending(), p.expectBlending);
}

// The ease values fit a cubic curve, 4t³ in the first half: at t = 0.25 that is 0.0625, so x =
// 0.625, and at 0.5 it is 0.5, so x = 5. A cut is at 10 with no blend in the switch frame already.
// The lambda turns each case's name into the test's suffix, so names may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Blend, BlendPosition,
    ::testing::Values(BlendCase{"EaseStart", BlendStyle::EaseInOut, 0.0f, 0.0f, true},
                      BlendCase{"EaseQuarter", BlendStyle::EaseInOut, 0.25f, 0.625f, true},
                      BlendCase{"EaseHalf", BlendStyle::EaseInOut, 0.5f, 5.0f, true},
                      BlendCase{"EaseEnd", BlendStyle::EaseInOut, 1.0f, 10.0f, false},
                      BlendCase{"EaseAfterEnd", BlendStyle::EaseInOut, 1.5f, 10.0f, false},
                      BlendCase{"LinearQuarter", BlendStyle::Linear, 0.25f, 2.5f, true},
                      BlendCase{"CutStart", BlendStyle::Cut, 0.0f, 10.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Brain, FirstLiveCameraIsShownWithoutBlend) {
    Engine e;
    auto* a = MakeCam("A", {3, 4, 5});
    auto* brain = MakeBrain(2.0f);
    e.Frame(0.01);
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), a);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(BrainPos(brain), Vec3(3, 4, 5));
}

TEST(Brain, ZeroBlendTimeCuts) {
    Engine e;
    auto* a = MakeCam("A", {0, 0, 0});
    auto* b = MakeCam("B", {10, 0, 0}, 10, false);
    auto* brain = MakeBrain(0.0f);
    e.Frame(0.01);
    ActivateOnly({a, b}, 1);
    e.Frame(0.01);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(BrainPos(brain), Vec3(10, 0, 0));
}

// A camera's own blend-in time beats the brain's default, both ways, and only when going to it.
TEST(Brain, ACamerasOwnBlendInTimeBeatsTheDefault) {
    struct Row {
        float brainBlend, camBlendIn;
        float expectDuration;
    };
    // The rows cover a camera time shorter than the default, one longer, and a negative one, which
    // means "not set" and falls back to the brain's 0.5.
    for (Row row : {Row{2.0f, 0.1f, 0.1f}, Row{0.5f, 3.0f, 3.0f}, Row{0.5f, -1.0f, 0.5f}}) {
        Engine e;
        auto* a = MakeCam("A", {0, 0, 0});
        auto* b = MakeCam("B", {10, 0, 0}, 10, false);
        b->blendInTime = row.camBlendIn;
        auto* brain = MakeBrain(row.brainBlend);
        e.Frame(0.01);
        ActivateOnly({a, b}, 1);
        e.Frame(0.01);
        EXPECT_FLOAT_EQ(brain->blendDuration(), row.expectDuration) << row.camBlendIn;
        // Back to A: A asks for nothing, so the brain's default holds.
        e.Frame(5.0);
        ActivateOnly({a, b}, 0);
        e.Frame(0.01);
        EXPECT_FLOAT_EQ(brain->blendDuration(), row.brainBlend) << row.camBlendIn;
    }
    // Zero asks for a cut.
    Engine e;
    auto* a = MakeCam("A", {0, 0, 0});
    auto* b = MakeCam("B", {10, 0, 0}, 10, false);
    b->blendInTime = 0;
    auto* brain = MakeBrain(2.0f);
    e.Frame(0.01);
    ActivateOnly({a, b}, 1);
    e.Frame(0.01);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(BrainPos(brain), Vec3(10, 0, 0));
}

TEST(Brain, LiveSwitchByPriority) {
    Engine e;
    auto* low = MakeCam("Low", {1, 0, 0}, 10);
    auto* high = MakeCam("High", {2, 0, 0}, 20);
    auto* brain = MakeBrain(0.0f);
    e.Frame(0.01);
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), high);
    EXPECT_TRUE(high->IsLive());
    EXPECT_FALSE(low->IsLive());
    // High was also enabled last, so Low can win only through its priority, which the brain reads
    // again each frame without the camera being enabled anew.
    low->priority = 30;
    e.Frame(0.01);
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), low);
    EXPECT_EQ(BrainPos(brain), Vec3(1, 0, 0));
}

TEST(Brain, EqualPriorityPrefersLatestEnabled) {
    Engine e;
    auto* a = MakeCam("A", {1, 0, 0});
    auto* b = MakeCam("B", {2, 0, 0});
    auto* brain = MakeBrain(0.0f);
    e.Frame(0.01);
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), b);
    // Off and on again between two frames makes A the latest enabled; the brain never sees a frame
    // without it.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    e.Frame(0.01);
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), a);
}

TEST(Brain, TwoSwitchesInOneFrameBlendOnceToTheLast) {
    Engine e;
    std::vector<VirtualCamera*> slots;
    for (int i = 0; i < 4; ++i) slots.push_back(MakeCam("slot", {float(i) * 10, 0, 0}, 10, i == 1));
    auto* brain = MakeBrain(1.0f);
    e.Frame(0.01);
    ASSERT_EQ(brain->ActiveVirtualCamera().Get(), slots[1]);
    // Between two frames: blend 0.5 to slot 2, then at once blend 3 to slot 3.
    brain->defaultBlend.time = 0.5f;
    ActivateOnly(slots, 2);
    brain->defaultBlend.time = 3.0f;
    ActivateOnly(slots, 3);
    e.Frame(0.01);
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), slots[3]);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_FLOAT_EQ(brain->blendDuration(), 3.0f);
    EXPECT_NEAR(BrainPos(brain).x, 10.0f, 1e-4f);  // starts from slot 1's view
    for (int i = 0; i < 6; ++i) e.Frame(0.25);     // 1.5 s: half way
    // 1.5 s of 3 s is half way, where the ease curve gives 0.5: from 10 towards 30 that is 10 +
    // 0.5 * 20 = 20.
    EXPECT_NEAR(BrainPos(brain).x, 20.0f, 1e-3f);
}

TEST(Brain, SwitchDuringBlendStartsFromTheViewOnScreen) {
    Engine e;
    auto* a = MakeCam("A", {0, 0, 0});
    auto* b = MakeCam("B", {10, 0, 0}, 10, false);
    auto* c = MakeCam("C", {0, 10, 0}, 10, false);
    auto* brain = MakeBrain(1.0f, BlendStyle::Linear);
    e.Frame(0.01);
    ActivateOnly({a, b, c}, 1);
    e.Frame(0.01);
    e.Frame(0.25);
    e.Frame(0.25);
    // Half of the linear blend from 0 to 10 puts the view at x = 5. The blend to C must start from
    // here; starting from B's own position would jump to x = 10.
    Vec3 before = BrainPos(brain);
    EXPECT_NEAR(before.x, 5.0f, 1e-3f);
    ActivateOnly({a, b, c}, 2);
    e.Frame(0.01);
    EXPECT_NEAR(glm::distance(BrainPos(brain), before), 0.0f, 1e-4f);  // no jump
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), c);
    for (int i = 0; i < 4; ++i) e.Frame(0.25);
    EXPECT_NEAR(glm::distance(BrainPos(brain), Vec3(0, 10, 0)), 0.0f, 1e-4f);
}

TEST(Brain, HoldsLastViewWhenNoCameraIsLive) {
    Engine e;
    auto* a = MakeCam("A", {4, 0, 0});
    auto* brain = MakeBrain(1.0f);
    e.Frame(0.01);
    a->gameObject()->SetActive(false);
    e.Frame(0.01);
    // With no candidate the active camera becomes null, but the brain leaves its transform where
    // the last view put it.
    EXPECT_EQ(brain->ActiveVirtualCamera().Get(), nullptr);
    EXPECT_EQ(BrainPos(brain), Vec3(4, 0, 0));
}

TEST(Brain, LensBlendsWithPose) {
    Engine e;
    auto* a = MakeCam("A", {0, 0, 0});
    auto* b = MakeCam("B", {10, 0, 0}, 10, false);
    a->lens.orthographicSize = 4.0f;
    b->lens.orthographicSize = 8.0f;
    auto* brain = MakeBrain(1.0f, BlendStyle::Linear);
    e.Frame(0.01);
    ActivateOnly({a, b}, 1);
    e.Frame(0.01);
    e.Frame(0.25);
    e.Frame(0.25);
    // Half way between 4 and 8. The value is read from the brain's output state because this brain
    // has no Camera to write to.
    EXPECT_NEAR(brain->outputState().lens.orthographicSize, 6.0f, 1e-4f);
}

TEST(Brain, RunsAfterLateUpdate) {
    // A script moving the live camera in LateUpdate is seen in the same frame.
    struct Mover : Script {
        ENGINE_COMPONENT(Mover)
        void LateUpdate() override { transform()->SetPosition({7, 0, 0}); }
    };
    Engine e;
    auto* a = MakeCam("A", {0, 0, 0});
    // The script sits on the virtual camera's object, not on the brain's, so x = 7 reaches the
    // brain only by way of the live camera.
    a->gameObject()->AddComponent<Mover>();
    auto* brain = MakeBrain(0.0f);
    e.Frame(0.01);
    e.Frame(0.01);
    EXPECT_EQ(BrainPos(brain), Vec3(7, 0, 0));
}

TEST(Brain, WritesTheLensToTheRealCamera) {
    Engine e;
    auto* a = MakeCam("A", {0, 0, 0});
    a->lens.fieldOfView = 40.0f;
    a->lens.orthographicSize = 8.75f;
    a->lens.nearClipPlane = 0.1f;
    a->lens.farClipPlane = 200.0f;
    auto* brain = MakeBrain(0.0f);
    auto* cam = brain->gameObject()->AddComponent<Camera>();
    cam->orthographic = true;
    e.Frame(0.01);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8.75f);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 200.0f);
    EXPECT_TRUE(cam->orthographic);  // the projection stays the camera's own
    // With applyLens off the camera keeps what the game sets, such as a screen fit.
    brain->applyLens = false;
    // Differs from the live camera's 8.75, so a lens write by the brain in the next frame would
    // show.
    cam->orthographicSize = 10.664f;
    e.Frame(0.01);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10.664f);
}
