#include "app/bot_finger.h"

#include "engine/input/input.h"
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
    if (!root || !input) return;
    uikit::GGraph* ring = ring_.Get();
    if (!ring) {
        ring = uikit::New<uikit::GGraph>();
        ring->SetSize(kDiameter, kDiameter);
        ring->SetPivot(0.5f, 0.5f, true);
        // A dark edge round a pale fill reads on the white walls and on the sky alike.
        ring->DrawEllipse(10.0f, engine::Color(0.12f, 0.15f, 0.28f, 0.9f),
                          engine::Color(1.0f, 1.0f, 1.0f, 0.4f));
        // Never in the way of the touches it shows.
        ring->SetTouchable(false);
        ring->SetSortingOrder(kSortingOrder);
        ring->SetVisible(false);
        root->AddChild(ring);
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
    engine::Vec2 topLeft{p.x, root->screenSize().y - p.y};
    ring->SetPosition(root->ScreenToRoot(topLeft));
    ring->SetVisible(true);
}

}  // namespace app
