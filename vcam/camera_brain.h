#pragma once
// The brain sits on the real camera's object. Once per frame, after LateUpdate, it finds the
// live virtual camera; when that is a different camera than at its previous update, it starts
// a blend from what it showed last to the new camera, over defaultBlend as it is at that
// moment (or over the new camera's own blendInTime, when it sets one). So several switches within
// one frame make a single blend to the last of them, and a switch during a blend starts from the
// pose on screen, without a jump.
//
// It writes the result (plus the shake of an ImpulseListener on its own object) to its
// transform and, with applyLens, to the lens of the Camera on its object. With no live camera
// it holds the last view.
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "vcam/blend.h"
#include "vcam/camera_state.h"

namespace vcam {

class VirtualCamera;

class CameraBrain : public engine::Component {
  public:
    ENGINE_COMPONENT(CameraBrain)

    CameraBlendDefinition defaultBlend;
    bool ignoreTimeScale = false;  // blend on unscaled time
    bool applyLens = true;         // write fov / orthographic size / clip planes to the Camera

    bool IsBlending() const { return rt_.value.blending; }
    // The live camera as of the brain's last update (null before any).
    engine::Handle<VirtualCamera> ActiveVirtualCamera() const { return rt_.value.current; }
    // Weight of the live camera in the view: below 1 only while blending.
    float blendWeight() const;
    // Seconds into the running blend and its length (both 0 when not blending).
    float blendElapsed() const { return rt_.value.blending ? rt_.value.elapsed : 0.0f; }
    float blendDuration() const { return rt_.value.blending ? rt_.value.duration : 0.0f; }

    // The blended view of the last update, without the brain's own shake.
    const CameraState& outputState() const { return rt_.value.output; }
    bool hasOutput() const { return rt_.value.hasOutput; }

    // One brain update of `dt` seconds against `live` (the camera system calls it).
    void UpdateBrain(VirtualCamera* live, float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Runtime {
        engine::Handle<VirtualCamera> current;
        engine::Handle<VirtualCamera> from;  // outgoing camera, while it stays enabled
        CameraState fromSnapshot;            // what was on screen when the blend began
        bool blending = false;
        BlendStyle style = BlendStyle::EaseInOut;
        float duration = 0, elapsed = 0;
        CameraState output;
        bool hasOutput = false;
    };
    void Apply(const CameraState& s);
    engine::Fresh<Runtime> rt_;
};

}  // namespace vcam
