/*
 * Builds the finger ring as a hidden, untouchable ellipse and adds it to the current UI root,
 * leaving the caller to place and show it.
 */
#include "game/drawing/finger_ring.h"

#include "uikit/ggraph.h"
#include "uikit/groot.h"
#include "uikit/ui_system.h"

namespace game {

uikit::GGraph* NewFingerRing(int sortingOrder) {
    uikit::GRoot* root = uikit::GRoot::Current();
    // Checked before the ring is created, so no ring is left without a parent.
    if (!root) return nullptr;
    uikit::GGraph* ring = uikit::New<uikit::GGraph>();
    ring->SetSize(kFingerRingDiameter, kFingerRingDiameter);
    ring->SetPivot(0.5f, 0.5f, true);
    ring->DrawEllipse(10.0f, engine::Color(0.12f, 0.15f, 0.28f, 0.9f),
                      engine::Color(1.0f, 1.0f, 1.0f, 0.4f));
    ring->SetTouchable(false);
    ring->SetSortingOrder(sortingOrder);
    ring->SetVisible(false);
    root->AddChild(ring);
    return ring;
}

}  // namespace game
