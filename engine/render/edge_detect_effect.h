#pragma once
// Outline post effect for a camera: edges found in the camera's depth-and-normals texture are
// drawn over the image in `edgeColor`. Runs only while the camera on the same object has the
// DepthNormals depth texture mode.
#include "engine/core/component.h"
#include "engine/core/material.h"

namespace engine {

class EdgeDetectEffect final : public Component {
  public:
    ENGINE_COMPONENT(EdgeDetectEffect)
    Color edgeColor{0, 0, 0, 1};
    float sensitivityDepth = 1.0f;
    float sensitivityNormals = 1.0f;
    float sampleDistance = 1.0f;  // pixels
};

}  // namespace engine
