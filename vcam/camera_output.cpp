#include "vcam/camera_output.h"

#include "engine/render/camera.h"

namespace vcam {

void ApplyLens(engine::GameObject& go, const LensSettings& lens) {
    auto* cam = go.GetComponent<engine::Camera>();
    if (!cam) return;
    // Both lens values follow the blend, so switching the camera's projection later shows the
    // matching view.
    cam->fieldOfView = lens.fieldOfView;
    cam->orthographicSize = lens.orthographicSize;
    cam->nearClipPlane = lens.nearClipPlane;
    cam->farClipPlane = lens.farClipPlane;
}

}  // namespace vcam
