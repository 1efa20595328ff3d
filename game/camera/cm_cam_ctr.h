#pragma once
// The game's one handle on the camera rig: switches the live virtual camera by slot, sets the
// brain's blend time, gives a slot a follow target, puts the fight camera back home and shakes
// the view.
#include <vector>

#include "engine/core/script.h"
#include "game/core/script_fields.h"
#include "vcam/camera_brain.h"
#include "vcam/impulse.h"
#include "vcam/virtual_camera.h"

namespace game {

class CMCamCtr : public engine::Script {
  public:
    ENGINE_COMPONENT(CMCamCtr)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = CMCamCtr;
        return std::tuple{GAME_FIELD(CmCam), GAME_FIELD(brain)};
    }
    static engine::Handle<CMCamCtr> Instance;

    std::vector<engine::Handle<vcam::VirtualCamera>> CmCam;
    engine::Handle<vcam::CameraBrain> brain;
    engine::Handle<vcam::ImpulseSource> MyInpulse;

    void Awake() override;
    // Activates slot `index`'s object and deactivates every other slot's, in slot order.
    void SetAnyCamActive(int index);
    void SetBrainBlend(float time);
    void SetAnyCamFollowTarget(int index, engine::Transform* trans);
    // Slot 5 back to slot 4's position, without a follow target.
    void ResetCamTrans();
    void SetCamVirabe();
};

// Fits the orthographic size to the screen so the design's visible width holds on any aspect.
// It acts on the lens of the virtual camera on its object (the brain writes that lens into the
// real camera), else on a camera on its object.
class CameraAdaptation : public engine::Script {
  public:
    ENGINE_COMPONENT(CameraAdaptation)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = CameraAdaptation;
        return std::tuple{GAME_FIELD(initOrthoSize), GAME_FIELD(initWidth), GAME_FIELD(initHeight)};
    }
    float initOrthoSize = 8.75f;
    float initWidth = 1080;
    float initHeight = 1920;
    float factOrthoSize = 0;
    float factWidth = 0;
    float factHeight = 0;

    void Start() override { Adaptation(); }
    void Adaptation();
};

}  // namespace game
