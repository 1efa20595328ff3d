#pragma once
// Frames a box of the world with the orthographic virtual camera on its object, on any screen:
// the lens is sized so the whole box shows in the band the HUD leaves free (below the panels
// pinned to the top, above the ones pinned to the bottom), filling it as far as the box's
// width and height allow, and the camera is moved so the box's middle is the band's middle.
// The box is in world units around the camera's follow target (around the world origin when
// it has none). It acts every frame, so a turned screen or a moving target keeps its framing.
#include "engine/core/math.h"
#include "engine/core/script.h"
#include "game/core/script_fields.h"

namespace vcam {
class VirtualCamera;
}

namespace game {

class FightFraming : public engine::Script {
  public:
    ENGINE_COMPONENT(FightFraming)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = FightFraming;
        return std::tuple{GAME_FIELD(boxMin),        GAME_FIELD(boxMax), GAME_FIELD(reserveTop),
                          GAME_FIELD(reserveBottom), GAME_FIELD(margin), GAME_FIELD(distance)};
    }

    engine::Vec3 boxMin{-1.0f};
    engine::Vec3 boxMax{1.0f};
    // UI units of the 1080 x 1920 design kept free at the top and at the bottom of the screen
    // (the HUD's panels and what stands above them).
    float reserveTop = 0;
    float reserveBottom = 0;
    // Room left round the box, as a fraction of its size on screen.
    float margin = 0.03f;
    // How far behind the box's middle the camera stands along its view (clear of the box).
    float distance = 15.0f;

    void LateUpdate() override { Frame(); }
    // Sizes the lens and places the camera for the current screen.
    void Frame();

    // The world height the lens shows, and its centre, after the last Frame (tests).
    float viewHeight() const { return viewHeight_; }

  private:
    float viewHeight_ = 0;
};

}  // namespace game
