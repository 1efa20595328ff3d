#pragma once
// Where the fight heard a finger: a short ring that grows and fades at each touch, bright for
// a touch that struck, dim for one that only queued the next blow or fell in the cool-down.
// A fixed pool made once; a touch while every ring is still fading takes the oldest.
#include <array>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace uikit {
class GComponent;
class GGraph;
}  // namespace uikit

namespace game {

class TapRings {
  public:
    static constexpr int kPool = 6;
    static constexpr float kLife = 0.35f;       // seconds of unscaled time
    static constexpr float kDiameter = 150.0f;  // UI units of the 1080-wide design

    // Makes the rings (hidden) as children of `parent`; the parent owns them.
    void Attach(uikit::GComponent* parent);
    // A ring at `at` (the parent's coordinates).
    void Show(engine::Vec2 at, bool struck);
    // Grows and fades the live rings by `dt` seconds, hiding the ones that are done.
    void Update(float dt);

    int live() const;
    // The ring of slot `i` (tests).
    uikit::GGraph* ring(int i) const { return rings_[size_t(i)].graph.Get(); }
    bool struck(int i) const { return rings_[size_t(i)].struck; }

  private:
    struct Ring {
        engine::Handle<uikit::GGraph> graph;
        float age = -1;  // below 0: idle
        bool struck = false;
    };
    void Pose(Ring& r) const;
    std::array<Ring, kPool> rings_;
};

}  // namespace game
