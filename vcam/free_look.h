#pragma once
// A free-look rig for a virtual camera on the same object: two input axes turn the object,
// X about world up (yaw), Y about its own right (pitch, up positive); with an orbit target it
// also keeps `radius` in front of the target, so the view swings around it. Inputs are
// per-frame amounts (a mouse's movement this frame, say) set by whoever drives the rig; they
// hold until set again. Runs in LateUpdate, so the camera system sees this frame's pose.
#include "engine/core/game_object.h"
#include "engine/core/script.h"

namespace vcam {

struct LookAxis {
    float value = 0;           // degrees
    float inputValue = 0;      // this frame's input; non-finite input is ignored
    float degreesPerUnit = 1;  // turn per unit of input
    float minValue = -180;
    float maxValue = 180;
    bool wrap = false;  // past one end comes back at the other, else clamped

    void Apply();
};

class FreeLook : public engine::Script {
  public:
    ENGINE_COMPONENT(FreeLook)

    LookAxis xAxis{.degreesPerUnit = 20, .wrap = true};
    LookAxis yAxis{.degreesPerUnit = 20, .minValue = -80, .maxValue = 80};
    engine::Handle<engine::Transform> orbitTarget;  // none: turn in place
    float radius = 10;

    void LateUpdate() override;
};

}  // namespace vcam
