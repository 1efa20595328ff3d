#pragma once
// A directional light shining along its transform's +Z. The "Standard" shader uses the first
// enabled one (or a soft default from above when the scene has none) plus the ambient colour
// of the render service. With shadows on, that light also renders a shadow map for every
// camera, and lit surfaces that receive shadows lose its share of their light where a caster
// stands between them and the light.
#include "engine/core/component.h"
#include "engine/core/material.h"

namespace engine {

// Hard: one filtered tap per pixel; Soft: four, so the edge of a shadow fades over a few texels.
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light final : public Component {
  public:
    ENGINE_COMPONENT(Light)
    Color color{1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;    // 0: shadows leave the light alone, 1: they take all of it
    float shadowBias = 0.05f;       // world units along the light, against self-shadowing
    float shadowNormalBias = 0.4f;  // texels along the surface normal, the same

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
