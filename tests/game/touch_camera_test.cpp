#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/camera/camera_move.h"
#include "game/camera/test_camera.h"
#include "tests/game/game_fixture.h"
#include "vcam/free_look.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using game::CameraMove;

class TouchCamera : public test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        rig = engine::GameObject::Create("CameraRig");
        auto* cam = engine::GameObject::Create("Camera", rig->transform());
        cam->AddComponent<engine::Camera>();
        move = cam->AddComponent<CameraMove>();
    }
    // Places the camera at x and lets the script start there.
    void StartAt(float x) {
        move->transform()->SetPosition({x, 2, -10});
        engine.RunFrames(1);
    }
    void Pointer(InputEventType type, float x) {
        engine::Input::Get().Inject(InputEvent::Pointer(type, {x, 480}));
        engine.RunFrames(1);
    }
    // A drag of one frame per step, each moving the finger by `dx` pixels; the finger stays
    // down at its last place.
    void Drag(const std::vector<float>& steps) {
        pointerX = 270;
        Pointer(InputEventType::Down, pointerX);
        move->TouchStart();
        for (float dx : steps) {
            pointerX += dx;
            Pointer(InputEventType::Move, pointerX);
        }
    }
    float X() const { return move->transform()->position().x; }

    engine::GameObject* rig = nullptr;
    CameraMove* move = nullptr;
    float pointerX = 270;
};

struct DragCase {
    const char* name;
    float startX;
    std::vector<float> steps;  // pointer pixels per frame
    float afterDrag;           // camera X when the finger stops
    float target;              // where the release sends it (flick or spring-back)
    bool carriesOn;            // a flick or spring-back runs after the release
    float settles;             // where it comes to rest
};
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchCameraDrag : public TouchCamera, public ::testing::WithParamInterface<DragCase> {};

TEST_P(TouchCameraDrag, StaysWithinItsBounds) {
    const DragCase& c = GetParam();
    StartAt(c.startX);
    Drag(c.steps);
    EXPECT_FLOAT_EQ(X(), c.afterDrag);
    move->TouchEnd();
    EXPECT_EQ(engine::Tweens::IsTweening(move), c.carriesOn);
    EXPECT_FLOAT_EQ(move->cameraPos.x, c.target);
    // Faster smoothing than the default so the release completes within its tween.
    move->smoothTime = 10;
    for (int i = 0; i < 250; ++i) {
        engine.RunFrames(1);
        ASSERT_GE(X(), move->mMinX);
        ASSERT_LE(X(), move->mMaxX);
    }
    EXPECT_NEAR(X(), c.settles, 0.01f);
    EXPECT_FALSE(engine::Tweens::IsTweening(move));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchCameraDrag,
    ::testing::Values(
        // mLRSpeed 2: a pixel of drag is 2 units of X.
        DragCase{"one_step_no_flick", -100, {-2}, -104, -104, false, -104},
        DragCase{"two_steps_no_flick", -100, {-2, -3}, -110, -110, false, -110},
        // Three steps or more: a flick of three times the last step, -5 px × 2 × 3.
        DragCase{"flick", -100, {-1, -1, -5}, -114, -144, true, -144},
        DragCase{"flick_right", -100, {1, 1, 4}, -88, -64, true, -64},
        // Held at the hard limit 8: no flick, but back to the soft limit 1.
        DragCase{"past_the_right_limit", 0, {2, 2, 2}, 8, 1, true, 1},
        DragCase{"past_the_left_limit", -260, {-10}, -277, -270, true, -270},
        // A flick that runs into the soft limit turns into a spring-back there.
        DragCase{"flick_into_the_left_limit", -200, {-10, -10, -10}, -260, -320, true, -270}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchCamera, SmoothingFollowsWithoutOvershooting) {
    StartAt(-100);
    move->smooth = true;
    Drag({-1});
    EXPECT_LT(X(), -100.0f);
    EXPECT_GT(X(), -102.0f);  // a part of the way to -102
    move->smoothTime = 1e6f;  // far more than a frame's worth: lands on the target, no further
    Pointer(InputEventType::Move, pointerX - 1);
    EXPECT_FLOAT_EQ(X(), move->cameraPos.x);
}

TEST_F(TouchCamera, AGlideReachesItsXAndSuppressesTheFlickOfADragEndingMeanwhile) {
    StartAt(-100);
    move->SetCamePos(-50);
    EXPECT_TRUE(move->isFcous);
    Drag({-1, -1, -5});
    move->TouchEnd();
    engine.RunFrames(40);
    EXPECT_FLOAT_EQ(X(), -50);
    EXPECT_FALSE(move->isFcous);
    EXPECT_FALSE(engine::Tweens::IsTweening(move));
}

TEST_F(TouchCamera, ViewSwitchesBetweenNearAndFar) {
    StartAt(-100);
    auto* cam = move->gameObject()->GetComponent<engine::Camera>();
    move->SetCameraView(true);
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
    move->SetCameraView(false);
    engine.RunFrames(20);
    move->SetCameraView(true);  // replaces the running switch
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
}

TEST_F(TouchCamera, MouseAxesTurnTheRigAndTheCamera) {
    StartAt(-100);
    engine::Input::Get().Inject(InputEvent::Pointer(InputEventType::Move, {0, 0}, -1));
    engine.RunFrames(1);
    engine::Input::Get().Inject(InputEvent::Pointer(InputEventType::Move, {50, 20}, -1));
    engine.RunFrames(1);
    move->LookRotation();  // Mouse X 5, Mouse Y 2: yaw 10, pitch -4
    engine::Vec3 yaw = rig->transform()->localEulerAngles();
    engine::Vec3 pitch = move->transform()->localEulerAngles();
    EXPECT_NEAR(yaw.y, 10, 1e-3f);
    EXPECT_NEAR(pitch.x, 356, 1e-3f);
}

TEST_F(TouchCamera, DevelopmentCameraMovesWithTheKeysAndFeedsTheFreeLook) {
    auto* go = engine::GameObject::Create("TestCamera");
    go->transform()->SetEulerAngles({0, 90, 0});  // facing +X
    auto* look = engine::GameObject::Create("FreeLook")->AddComponent<vcam::FreeLook>();
    auto* dev = go->AddComponent<game::TestCamera>();
    dev->vcam = look;
    auto key = [&](InputEventType t, engine::KeyCode k) {
        engine::Input::Get().Inject(InputEvent::KeyEvent(t, k));
    };
    key(InputEventType::KeyDown, engine::KeyCode::D);
    engine.RunFrames(1);  // the key is seen from this frame on
    engine::Vec3 from = go->transform()->position();
    engine.RunFrames(50);
    EXPECT_NEAR(go->transform()->position().x - from.x, 5, 1e-3f);  // 10 per second, world X
    key(InputEventType::KeyUp, engine::KeyCode::D);
    key(InputEventType::KeyDown, engine::KeyCode::W);
    engine.RunFrames(1);
    from = go->transform()->position();
    engine.RunFrames(10);
    EXPECT_NEAR(go->transform()->position().x - from.x, 1, 1e-3f);  // along its forward
    key(InputEventType::KeyUp, engine::KeyCode::W);

    engine::Input::Get().Inject(InputEvent::Pointer(InputEventType::Move, {0, 0}, -1));
    engine.RunFrames(1);
    engine::Input::Get().Inject(InputEvent::Pointer(InputEventType::Move, {30, 0}, -1));
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(look->xAxis.inputValue, 3);
    EXPECT_FLOAT_EQ(look->yAxis.inputValue, 0);
}

}  // namespace
