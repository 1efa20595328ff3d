#include "game/autoplay/stroke_bot.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/drawing/draw_line.h"
#include "game/level/level_manager.h"
#include "game/pieces/reference_stroke.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/game_com.h"
#include "uikit/ggraph.h"
#include "uikit/groot.h"
#include "vcam/camera_brain.h"

namespace game {

namespace {
// Steps a little above the line's minimum travel, so every step is accepted.
float StepPixels() {
    DrawLine* d = DrawLine::Instance.Get();
    return (d ? d->mDis : 30.0f) + 4.0f;
}
}  // namespace

int StrokeBot::hinges() const {
    DrawLine* d = DrawLine::Instance.Get();
    return d ? d->hingeCount() : 0;
}

void StrokeBot::Press(engine::Vec2 p) {
    engine::Input::Get().Inject(engine::InputEvent::Pointer(engine::InputEventType::Down, p));
}
void StrokeBot::Move(engine::Vec2 p) {
    engine::Input::Get().Inject(engine::InputEvent::Pointer(engine::InputEventType::Move, p));
}
void StrokeBot::Lift(engine::Vec2 p) {
    engine::Input::Get().Inject(engine::InputEvent::Pointer(engine::InputEventType::Up, p));
}

bool StrokeBot::PlanPath() {
    engine::Transform* layout = LevelManager::Instance().LevelPrefab.Get();
    auto* ref = layout ? layout->gameObject()->GetComponent<ReferenceStroke>() : nullptr;
    engine::Camera* cam = engine::Camera::main();
    if (!ref || !cam || ref->points.size() < 2) {
        engine::Log::Warn("autoplay: the layout has no reference stroke to draw");
        return false;
    }
    expectedHinges_ = ref->expectedHinges();
    std::vector<engine::Vec2> corners;
    for (const engine::Vec3& p : ref->points)
        corners.push_back(engine::Vec2(cam->WorldToScreenPoint(p)));
    // Resample the polyline at a fixed step, keeping its corners and its end.
    float step = StepPixels();
    path_.clear();
    path_.push_back(corners[0]);
    for (size_t i = 1; i < corners.size(); ++i) {
        engine::Vec2 a = path_.back(), b = corners[i];
        float len = glm::length(b - a);
        // Whole steps of at least `step`, so no sample falls short of the minimum travel.
        int n = std::max(1, int(std::floor(len / step)));
        // A corner nearer than a step is dropped rather than sampled too close.
        if (len < step && i + 1 < corners.size()) continue;
        for (int k = 1; k <= n; ++k) path_.push_back(a + (b - a) * (float(k) / float(n)));
    }
    return true;
}

void StrokeBot::Tick() {
    switch (state_) {
        case State::WaitStart: {
            auto* home = dynamic_cast<GameCom*>(
                WindowManager::Instance().GetWndByResName(wnd::GameCom.resName));
            uikit::GGraph* start = home ? home->startBtn.Get() : nullptr;
            if (!start || !LevelManager::Instance().LevelPrefab || ++wait_ < 5) return;
            // The start area's centre, from top-left to bottom-left screen pixels (the global
            // space is the screen's already).
            engine::Vec2 ui = start->LocalToGlobal(start->size() * 0.5f);
            engine::Vec2 p(ui.x, float(engine::Screen::height()) - ui.y);
            Press(p);
            path_ = {p};
            state_ = State::TapStart;
            return;
        }
        case State::TapStart:
            Lift(path_.front());
            state_ = State::WaitCamera;
            wait_ = 0;
            return;
        case State::WaitCamera: {
            engine::Camera* cam = engine::Camera::main();
            auto* brain = cam ? cam->gameObject()->GetComponent<vcam::CameraBrain>() : nullptr;
            if ((brain && brain->IsBlending()) || ++wait_ < 10) return;
            if (!PlanPath()) {
                state_ = State::Failed;
                return;
            }
            Press(path_[0]);
            next_ = 1;
            lastFixedTime_ = engine::Time::fixedTimeAsDouble();
            state_ = State::Drawing;
            return;
        }
        case State::Drawing: {
            DrawLine* d = DrawLine::Instance.Get();
            // The line ended itself on an anchor: the finger lifts where it is.
            if (d && !d->down) {
                Lift(path_[next_ - 1]);
                state_ = State::Lifting;
                return;
            }
            // One accepted sample per frame that ran a physics step.
            if (engine::Time::fixedTimeAsDouble() == lastFixedTime_) return;
            lastFixedTime_ = engine::Time::fixedTimeAsDouble();
            if (next_ < path_.size()) {
                Move(path_[next_++]);
                return;
            }
            Lift(path_.back());
            state_ = State::Lifting;
            return;
        }
        case State::Lifting:
            state_ = State::Drawn;
            if (hinges() != expectedHinges_)
                engine::Log::Warn("autoplay: the stroke made {} hinges, its reference {}", hinges(),
                                  expectedHinges_);
            return;
        case State::Drawn:
        case State::Failed:
            return;
    }
}

}  // namespace game
