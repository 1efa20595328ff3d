#pragma once
// Turns SDL events into InputEvents: flips y to a bottom-left origin, scales window points to
// screen pixels, gives every pressed pointer a small finger id, and drops the mouse events SDL
// synthesises from touches (and the touches it synthesises from the mouse) so nothing counts
// twice. Losing window focus releases everything held, so no button or key stays stuck.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/input/input_event.h"

// Only named here: SDL's headers cost more to parse than most files that include this one.
union SDL_Event;

namespace engine {

struct ScreenMetrics {
    int pixelWidth = 540, pixelHeight = 960;    // what the game calls screen pixels
    int windowWidth = 540, windowHeight = 960;  // SDL's mouse coordinate space (points)
};

class SdlTranslator {
  public:
    void SetMetrics(const ScreenMetrics& m) { metrics_ = m; }
    const ScreenMetrics& metrics() const { return metrics_; }
    // Appends what `e` means to `out` (nothing for events input does not care about).
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);

  private:
    Vec2 FromWindow(float x, float y) const;
    Vec2 FromNormalized(float x, float y) const;
    int AllocFinger();
    void ReleaseAll(std::vector<InputEvent>& out);

    ScreenMetrics metrics_;
    static constexpr int64_t kMouseSource = -1;
    // Pressed pointers: source (SDL finger id, or kMouseSource) -> finger id, last position.
    struct Pressed {
        int finger;
        Vec2 pos;
    };
    std::map<int64_t, Pressed> pressed_;
    std::set<KeyCode> keys_;
    std::map<int, Vec2> buttons_;  // held right / middle buttons
    Vec2 cursor_{0.0f};
};

}  // namespace engine
