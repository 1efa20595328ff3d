#pragma once
// The level view on screens wider than the design's 9:16. There the design width would leave too
// little height for the layout (at 3:4 its top would lie under the balances row), so this fits
// the loaded layout, as far as the design screen shows it, into the band between the home bar's
// top row and its upgrade panel, with the design's size as the least. On the design aspect and
// narrower ones it does nothing: CameraAdaptation's size holds there.
//
// It acts on the virtual camera on its object (size and position), once per layout and screen
// size, in LateUpdate, before the brain copies the lens.
#include <glm/glm.hpp>

#include "engine/core/script.h"
#include "engine/core/transform.h"
#include "engine/render/bounds.h"
#include "game/core/script_fields.h"

namespace game {

// What the fit decides: the orthographic size and the camera's x and y.
struct LevelViewFrame {
    float orthographicSize = 0;
    glm::vec2 centre{0.0f};
};

struct LevelViewBand {
    float designOrthoSize = 8.75f;
    glm::vec2 designScreen{1080, 1920};  // the UI's design size too
    glm::vec2 home{0.0f};                // the camera's x and y as placed
    float topInset = 0;                  // design units of the screen's top the UI keeps
    float bottomInset = 0;               // and of its bottom
    float margin = 0;                    // world units kept free around the layout
};

// The frame for `layout` (world bounds) on a screen of `screen` pixels; a screen no wider than
// the design gets the design's own frame (CameraAdaptation's size, the home position).
LevelViewFrame FitLevelView(const LevelViewBand& band, const engine::Bounds& layout,
                            glm::vec2 screen);

class LevelViewFit : public engine::Script {
  public:
    ENGINE_COMPONENT(LevelViewFit)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = LevelViewFit;
        return std::tuple{GAME_FIELD(layoutRoot), GAME_FIELD(topInset), GAME_FIELD(bottomInset),
                          GAME_FIELD(margin)};
    }
    // The layout is the last child of this (a new level's layout is appended while the old one
    // waits for the end of the frame to go).
    engine::Handle<engine::Transform> layoutRoot;
    // The home bar's rows (GamePackage "GameCom"), in its 1080 x 1920 design units: the top
    // block (balances, then the level label and the gear) ends 294 below the top, the upgrade
    // panel with the start hint starts 450 above the bottom.
    float topInset = 294;
    float bottomInset = 450;
    float margin = 0.15f;

    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Fresh<glm::vec3> home_;
    engine::Fresh<engine::Handle<engine::Transform>> fitted_;
    engine::Fresh<glm::ivec2> fittedScreen_;
};

// The layout's bounds: its renderers' boxes, each cut to `clip` (the design screen's view) so
// a backdrop or a frame that runs past the design's edges does not shrink the view.
engine::Bounds LayoutBounds(engine::Transform& layout, const engine::Bounds& clip);

}  // namespace game
