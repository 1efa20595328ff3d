#pragma once
// Shows where the autoplay bot's finger is: a small ring over everything else on the screen,
// at the first finger the input service holds down, hidden while none is. It reads the
// touches after the frame, so it shows what the game saw, device and injected alike.
#include "engine/core/object.h"

namespace uikit {
class GGraph;
}

namespace app {

class BotFinger {
  public:
    // Above every window layer, whatever the game opens.
    static constexpr int kSortingOrder = 1 << 20;

    // After each frame: moves, shows or hides the ring. Makes it on first use.
    void Tick();
    // The ring, or null before the first Tick (tests).
    uikit::GGraph* ring() const;

  private:
    engine::Handle<uikit::GGraph> ring_;
};

}  // namespace app
