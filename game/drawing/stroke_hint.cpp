#include "game/drawing/stroke_hint.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "game/core/local_data.h"
#include "game/drawing/draw_line.h"
#include "game/drawing/finger_ring.h"
#include "game/level/level_flow.h"
#include "game/pieces/reference_stroke.h"
#include "uikit/ggraph.h"
#include "uikit/groot.h"

namespace game {

void StrokeHint::MarkKept() {
    if (engine::Prefs::GetInt(kKeptKey, 0) != 1) engine::Prefs::SetInt(kKeptKey, 1);
}

uikit::GGraph* StrokeHint::ring() const {
    return ring_.Get();
}

bool StrokeHint::showing() const {
    uikit::GGraph* r = ring_.Get();
    return r && r->visible();
}

bool StrokeHint::Wanted() {
    LevelFlow& lm = LevelFlow::Instance();
    engine::Transform* layout = lm.LevelPrefab.Get();
    if (!layout) return false;
    if (layout_.Get() != layout) {
        // A new level: the hint starts over, and the store is read once for it.
        layout_ = layout;
        touched_ = false;
        t_ = 0;
        off_ =
            engine::Prefs::GetInt(kKeptKey, 0) == 1 || LocalData::Instance().Level() > kLastLevel;
    }
    if (off_ || lm.DrawLineNum < 1) return false;
    // The first touch that starts a stroke ends the hint for this level.
    if (DrawLine* d = DrawLine::Instance.Get(); d && d->mRope) touched_ = true;
    return !touched_;
}

void StrokeHint::LateUpdate() {
    if (!Wanted()) {
        if (uikit::GGraph* r = ring_.Get()) r->SetVisible(false);
        return;
    }
    if (!ring_) ring_ = NewFingerRing(kSortingOrder);
    if (!ring_) return;
    t_ += engine::Time::deltaTime();
    float cycle = passSeconds + pauseSeconds;
    if (t_ >= cycle) t_ -= cycle * float(int(t_ / cycle));
    Place(t_ / passSeconds);
}

// The ring at fraction `t` of the stroke's length on screen (hidden past its end), fading in
// at the start and out towards the end.
void StrokeHint::Place(float t) {
    uikit::GGraph* ring = ring_.Get();
    uikit::GRoot* root = uikit::GRoot::Current();
    engine::Camera* cam = engine::Camera::main();
    auto* ref = layout_ ? layout_->gameObject()->GetComponent<ReferenceStroke>() : nullptr;
    if (!ring || !root || !cam || !ref || ref->points.size() < 2 || t > 1) {
        if (ring) ring->SetVisible(false);
        return;
    }
    std::vector<engine::Vec2> pts;
    float total = 0;
    for (const engine::Vec3& p : ref->points) {
        pts.push_back(engine::Vec2(cam->WorldToScreenPoint(p)));
        if (pts.size() > 1) total += glm::length(pts.back() - pts[pts.size() - 2]);
    }
    float along = t * total;
    engine::Vec2 at = pts.back();
    for (size_t i = 1; i < pts.size(); ++i) {
        float len = glm::length(pts[i] - pts[i - 1]);
        if (along <= len && len > 0) {
            at = pts[i - 1] + (pts[i] - pts[i - 1]) * (along / len);
            break;
        }
        along -= len;
    }
    // Screen pixels from the bottom left; the root works from the top left.
    ring->SetPosition(root->ScreenToRoot({at.x, root->screenSize().y - at.y}));
    ring->SetAlpha(maxAlpha * std::clamp(std::min(t / 0.08f, (1 - t) / 0.12f), 0.0f, 1.0f));
    ring->SetVisible(true);
}

void StrokeHint::OnDisable() {
    if (uikit::GGraph* r = ring_.Get()) r->SetVisible(false);
}

void StrokeHint::OnDestroy() {
    if (uikit::GGraph* r = ring_.Get()) r->Dispose();
    ring_ = nullptr;
}

}  // namespace game
