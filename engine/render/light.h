#pragma once
// A directional light shining along its transform's +Z. The "Standard" shader uses the first
// enabled one (or a soft default from above when the scene has none) plus the ambient colour
// of the render service.
#include "engine/core/component.h"
#include "engine/core/material.h"

namespace engine {

class Light final : public Component {
  public:
    ENGINE_COMPONENT(Light)
    Color color{1.0f};
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
