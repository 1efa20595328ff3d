#pragma once
// Draws the rope on the same object as a smooth tube: every drawn frame after LateUpdate (when
// the particles moved) the object's MeshFilter gets a tube extruded along the particles, in the
// object's local space; the MeshRenderer beside it supplies the material. Headless frames leave
// the mesh as it was; Rebuild builds it on demand.
#include <vector>

#include "engine/core/game_object.h"

namespace rope {

class RopeRenderer : public engine::Component {
  public:
    ENGINE_COMPONENT(RopeRenderer)

    int sides = 8;                // around the tube
    int smoothing = 2;            // extra points per particle gap (Catmull-Rom)
    float thicknessScale = 1.0f;  // tube radius = particle radius × this

    // Rebuilds the tube now (the rope world calls it once per drawn frame).
    void Rebuild();

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Fresh<std::vector<engine::Vec3>> last_;
    engine::Fresh<bool> warned_;
};

}  // namespace rope
