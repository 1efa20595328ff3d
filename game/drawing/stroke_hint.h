#pragma once
// A ghost finger for a new player: while a level waits for its stroke, a soft finger ring
// traces the layout's reference stroke over the layout, again and again, until the first touch
// that starts a stroke. It shows on the first two levels until a stroke has been kept once (a
// stored flag of its own), takes no touches, and sits under every window, so the home bar,
// the settings and the guide work over it as usual.
#include <string>

#include "engine/core/script.h"
#include "engine/core/transform.h"
#include "game/core/script_fields.h"

namespace uikit {
class GGraph;
}

namespace game {

class StrokeHint : public engine::Script {
  public:
    ENGINE_COMPONENT(StrokeHint)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = StrokeHint;
        return std::tuple{GAME_FIELD(passSeconds), GAME_FIELD(pauseSeconds), GAME_FIELD(maxAlpha)};
    }
    // Stored (as 1) once the player has kept a stroke.
    static constexpr const char* kKeptKey = "StrokeHintKept";
    // Over the layout and the touch window, under the home bar and every other window.
    static constexpr int kSortingOrder = 200;
    static constexpr int kLastLevel = 2;

    float passSeconds = 2.4f;   // one trace of the stroke
    float pauseSeconds = 0.8f;  // hidden between two traces
    float maxAlpha = 0.75f;

    // The line reports every kept stroke: no hint from then on.
    static void MarkKept();
    // True while the ring is on screen.
    bool showing() const;
    // The ring (null before the hint first showed).
    uikit::GGraph* ring() const;

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool Wanted();
    void Place(float t);
    engine::Handle<uikit::GGraph> ring_;
    engine::Handle<engine::Transform> layout_;
    bool touched_ = false;
    bool off_ = false;  // a stroke was kept once, or this level is past the hinted ones
    float t_ = 0;
};

}  // namespace game
