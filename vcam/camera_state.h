#pragma once
// What a camera shows: a pose and a lens. Virtual cameras produce one each frame; the brain
// blends two of them and writes the result to the real camera.
#include "engine/core/game_object.h"

namespace vcam {

using engine::Quat;
using engine::Vec3;

struct LensSettings {
    float fieldOfView = 60.0f;      // vertical, degrees (perspective cameras)
    float orthographicSize = 5.0f;  // half the view height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
};

struct CameraState {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    LensSettings lens;
};

// `t` in [0, 1] (clamped): position and lens linearly, rotation along the shorter arc.
CameraState Lerp(const CameraState& a, const CameraState& b, float t);
LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);

}  // namespace vcam
