/*
 * Interpolates lenses and whole camera states; a non-finite weight counts as 0 and so yields `a`.
 */
#include "vcam/camera_state.h"

#include <algorithm>
#include <cmath>

namespace vcam {

LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t) {
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {mix(a.fieldOfView, b.fieldOfView), mix(a.orthographicSize, b.orthographicSize),
            mix(a.nearClipPlane, b.nearClipPlane), mix(a.farClipPlane, b.farClipPlane)};
}

CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    CameraState out;
    out.position = a.position + (b.position - a.position) * t;
    // glm::slerp flips the sign of one quaternion when needed to take the shorter arc. Normalizing
    // stops rounding errors from building up when a blended result becomes the start of another
    // blend.
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    out.lens = Lerp(a.lens, b.lens, t);
    return out;
}

}  // namespace vcam
