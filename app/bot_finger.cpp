/*
 * Follows the first touch that has not ended with one ring graphic, kept between ticks only
 * through a handle and built again whenever that handle gives null.
 */
#include "app/bot_finger.h"

#include "engine/input/input.h"
#include "game/drawing/finger_ring.h"
#include "uikit/ggraph.h"
#include "uikit/groot.h"
#include "uikit/ui_system.h"

namespace app {

uikit::GGraph* BotFinger::ring() const {
    return ring_.Get();
}

void BotFinger::Tick() {
    uikit::GRoot* root = uikit::GRoot::Current();
    engine::Input* input = engine::Input::Find();
    // Either can be missing; the tick then changes nothing and the next one looks again.
    if (!root || !input) return;
    uikit::GGraph* ring = ring_.Get();
    if (!ring) {
        ring = game::NewFingerRing(kSortingOrder);
        if (!ring) return;
        ring_ = ring;
    }
    const engine::Touch* down = nullptr;
    for (const engine::Touch& t : input->touches())
        if (t.phase != engine::TouchPhase::Ended) {
            down = &t;
            break;
        }
    if (!down) {
        ring->SetVisible(false);
        return;
    }
    // Touches are screen pixels from the bottom left; the root works from the top left.
    engine::Vec2 p = down->position;
    // With a screen 960 high, a touch at y 200 becomes 760 here.
    engine::Vec2 topLeft{p.x, root->screenSize().y - p.y};
    ring->SetPosition(root->ScreenToRoot(topLeft));
    ring->SetVisible(true);
}

}  // namespace app
