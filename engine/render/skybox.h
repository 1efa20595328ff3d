#pragma once
// The sky a camera with the Skybox clear flag draws behind everything: a material of the
// "Skybox/Gradient" shader, whose colours "_TopColor", "_HorizonColor" and "_BottomColor" run
// from straight up through the horizon to straight down ("_Exponent", 1 by default, bends the
// blend towards the horizon). An orthographic camera, whose rays are all parallel, gets the
// horizon at the bottom of its view and the top colour at the top.
#include "engine/core/component.h"
#include "engine/core/material.h"

namespace engine {

class Skybox final : public Component {
  public:
    ENGINE_COMPONENT(Skybox)
    MaterialPtr material;
};

}  // namespace engine
