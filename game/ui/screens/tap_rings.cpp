#include "game/ui/screens/tap_rings.h"

#include <algorithm>

#include "uikit/gcomponent.h"
#include "uikit/ggraph.h"
#include "uikit/ui_system.h"

namespace game {

namespace {

// A thick gold edge round a gold glow for a strike; a thinner white edge round a faint dark
// fill, less opaque, for a touch that only queued a blow or fell in the cool-down. The dark
// fill keeps the white edge readable on the pale track.
constexpr engine::Color kStruck{1.0f, 0.82f, 0.25f, 1.0f};
constexpr engine::Color kStruckFill{1.0f, 0.9f, 0.5f, 0.3f};
constexpr engine::Color kHeard{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kHeardFill{0.08f, 0.1f, 0.2f, 0.25f};
constexpr float kStruckAlpha = 1.0f, kHeardAlpha = 0.6f;

}  // namespace

void TapRings::Attach(uikit::GComponent* parent) {
    if (!parent) return;
    for (Ring& r : rings_) {
        if (r.graph.Get()) continue;
        uikit::GGraph* g = uikit::New<uikit::GGraph>();
        g->SetSize(kDiameter, kDiameter);
        g->SetPivot(0.5f, 0.5f, true);
        g->SetTouchable(false);
        g->SetVisible(false);
        parent->AddChild(g);
        r.graph = g;
        r.age = -1;
    }
}

void TapRings::Show(engine::Vec2 at, bool struck) {
    Ring* pick = nullptr;
    for (Ring& r : rings_) {
        if (!r.graph.Get()) continue;
        if (r.age < 0) {
            pick = &r;
            break;
        }
        if (!pick || r.age > pick->age) pick = &r;
    }
    if (!pick) return;
    uikit::GGraph* g = pick->graph.Get();
    if (pick->struck != struck || g->shape() == uikit::GraphShape::Empty)
        g->DrawEllipse(struck ? 16.0f : 8.0f, struck ? kStruck : kHeard,
                       struck ? kStruckFill : kHeardFill);
    pick->struck = struck;
    pick->age = 0;
    g->SetPosition(at);
    // Drawn over the rings before it.
    if (uikit::GComponent* parent = g->parent())
        parent->SetChildIndex(g, parent->numChildren() - 1);
    g->SetVisible(true);
    Pose(*pick);
}

void TapRings::Update(float dt) {
    for (Ring& r : rings_) {
        if (r.age < 0 || !r.graph.Get()) continue;
        r.age += dt;
        if (r.age >= kLife) {
            r.age = -1;
            r.graph.Get()->SetVisible(false);
            continue;
        }
        Pose(r);
    }
}

void TapRings::Pose(Ring& r) const {
    uikit::GGraph* g = r.graph.Get();
    const float t = std::clamp(r.age / kLife, 0.0f, 1.0f);
    // Out fast, then slowing: 1 - (1 - t)^2.
    const float grow = 1.0f - (1.0f - t) * (1.0f - t);
    const float from = r.struck ? 0.5f : 0.45f, to = r.struck ? 1.25f : 0.85f;
    const float s = from + (to - from) * grow;
    g->SetScale(s, s);
    g->SetAlpha((r.struck ? kStruckAlpha : kHeardAlpha) * (1.0f - t));
}

int TapRings::live() const {
    return int(std::count_if(rings_.begin(), rings_.end(),
                             [](const Ring& r) { return r.age >= 0 && r.graph.Get(); }));
}

}  // namespace game
