#pragma once
// A virtual camera: a pose and a lens the brain can show. Its transform is its pose: with a
// follow target it moves itself to the target's position plus `followOffset`, with a look-at
// target it turns itself towards that target's position plus `lookAtOffset`, each eased by its
// damping. Without targets it stays where it is placed.
//
// The live camera is the highest `priority` among the enabled virtual cameras on active
// objects; among equals, the one enabled most recently. Deactivating every other camera (as a
// slot switcher does) therefore makes the remaining one live whatever its priority.
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "vcam/camera_state.h"

namespace vcam {

class VirtualCamera : public engine::Component {
  public:
    ENGINE_COMPONENT(VirtualCamera)

    int priority = 10;
    engine::Handle<engine::Transform> follow;
    Vec3 followOffset{0.0f};  // world space
    engine::Handle<engine::Transform> lookAt;
    Vec3 lookAtOffset{0.0f};  // world space
    LensSettings lens;
    // Seconds for the remaining gap to the target to shrink to 1 %; 0 follows exactly.
    float positionDamping = 0.0f;
    float rotationDamping = 0.0f;
    // Seconds the brain takes to blend to this camera when it goes live (0: a cut); below 0
    // the brain's own default. For a view that must catch a fast target at once.
    float blendInTime = -1.0f;

    // True while some brain shows this camera (blending towards it counts).
    bool IsLive() const;
    // The state the brain reads: this camera's pose and lens, plus the shake of an
    // ImpulseListener on the same object.
    CameraState State() const;
    // Moves the transform towards its targets by `dt` seconds of damping (the camera system
    // calls it once per frame, before the brains).
    void UpdateCameraState(float dt);

    // Enable order, for choosing among equal priorities.
    uint64_t activationSerial() const { return serial_.value; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Fresh<uint64_t> serial_;
};

// Fraction of the remaining gap to close over `dt` with `damping` (see positionDamping).
float DampingFactor(float damping, float dt);

}  // namespace vcam
