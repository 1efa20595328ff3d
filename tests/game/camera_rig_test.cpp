// The camera rig of the game scene: slot switches with their blends, the fight camera's home,
// the shake, and the screen fit of the level view on phone shapes.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/camera/cm_cam_ctr.h"
#include "tests/game/game_fixture.h"
#include "vcam/camera_brain.h"
#include "vcam/impulse.h"

using namespace game;

namespace {

class CameraRig : public test::GameFixture {
  protected:
    // The screen size is static state that outlasts a test. LevelViewFit changes it, so the
    // default is put back here for the tests that follow.
    void TearDown() override {
        engine::Screen::SetResolution(540, 960);
        GameFixture::TearDown();
    }
    // Dereferences the instance unchecked, so call it only after Boot has created the rig.
    static CMCamCtr& rig() { return *CMCamCtr::Instance; }
    static vcam::CameraBrain& brain() { return *rig().brain; }
};

TEST_F(CameraRig, SwitchesInOneStepMakeOneBlendToTheLastSlot) {
    Boot(40);
    ASSERT_TRUE(CMCamCtr::Instance);
    ASSERT_EQ(rig().CmCam.size(), 7u);
    EXPECT_EQ(brain().ActiveVirtualCamera().Get(), rig().CmCam[0].Get());  // the level view
    // Two switches are made with no frame between them. The brain should see only the final state:
    // slot 3 with a 3 second blend, and no trace of slot 2 or the 0.5 second one.
    rig().SetBrainBlend(0.5f);
    rig().SetAnyCamActive(2);
    rig().SetBrainBlend(3);
    rig().SetAnyCamActive(3);
    engine.RunFrames(1);
    EXPECT_EQ(brain().ActiveVirtualCamera().Get(), rig().CmCam[3].Get());
    EXPECT_TRUE(brain().IsBlending());
    EXPECT_FLOAT_EQ(brain().blendDuration(), 3.0f);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(rig().CmCam[i]->gameObject()->activeSelf(), i == 3) << i;
    rig().SetAnyCamActive(99);  // no such slot: every slot off
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(rig().CmCam[i]->gameObject()->activeSelf()) << i;
}

TEST_F(CameraRig, TheFightCameraGoesHomeAndTheShakeReachesTheView) {
    Boot(40);
    engine::Transform* target = engine::GameObject::Find("Fight/Boss")->transform();
    rig().SetAnyCamFollowTarget(5, target);
    // Moves the camera well away first, so the position match after the reset can't come from it
    // having stayed put.
    rig().CmCam[5]->transform()->SetPosition({99, 9, 9});
    EXPECT_EQ(rig().CmCam[5]->follow.Get(), target);
    rig().ResetCamTrans();
    // Home for slot 5 is wherever slot 4 stands; the reset also drops the follow target.
    EXPECT_EQ(rig().CmCam[5]->transform()->position(), rig().CmCam[4]->transform()->position());
    EXPECT_FALSE(rig().CmCam[5]->follow);
    rig().SetCamVirabe();
    EXPECT_EQ(vcam::ImpulseManager::Get().activeCount(), 1);
}

struct FitCase {
    int w, h;
    float size;
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.w << "x" << c.h;
}
class LevelViewShape : public CameraRig, public ::testing::WithParamInterface<FitCase> {};

TEST_P(LevelViewShape, TheLevelViewKeepsItsWidthOnEveryPhoneShape) {
    engine::Screen::SetResolution(GetParam().w, GetParam().h);
    Boot(40);
    auto* fit = rig().CmCam[0]->gameObject()->GetComponent<CameraAdaptation>();
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->factOrthoSize, GetParam().size, 1e-3f);
    // The fit acts on the level view's lens; the brain writes it into the real camera. Up to
    // the design's 9:16 it is CameraAdaptation's size; a wider screen fits the layout between
    // the home bar's rows (LevelViewFit), never narrower than the design.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(cam && cam->orthographic);
    EXPECT_NEAR(cam->orthographicSize, rig().CmCam[0]->lens.orthographicSize, 1e-3f);
    float halfWidth = cam->orthographicSize * float(GetParam().w) / float(GetParam().h);
    if (GetParam().w * 16 <= GetParam().h * 9) {
        EXPECT_NEAR(cam->orthographicSize, GetParam().size, 1e-3f);
        EXPECT_NEAR(halfWidth, 8.75f * 1080.0f / 1920.0f, 1e-3f);
    } else {
        EXPECT_GE(cam->orthographicSize, GetParam().size);
        EXPECT_GE(halfWidth, 8.75f * 1080.0f / 1920.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelViewShape,
                         ::testing::Values(FitCase{1080, 1920, 8.75f}, FitCase{1440, 2560, 8.75f},
                                           FitCase{1080, 2340, 10.6641f},
                                           FitCase{1080, 2520, 11.4844f},
                                           FitCase{1536, 2048, 6.5625f}));

}  // namespace
