#pragma once
// A finger for line-drawing tests: world points on the drawing plane become pointer events of
// the input service, so strokes reach the line through the touch window as a player's do.
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/core/local_data.h"
#include "game/drawing/draw_line.h"
#include "game/level/level_manager.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/game_com.h"
#include "tests/game/game_fixture.h"
#include "uikit/ggraph.h"

namespace test {

class LineFixture : public GameFixture {
  protected:
    // Boots on `level` and taps the start area away, as a player does before drawing.
    void BootOn(int level) {
        game::LocalData::Instance().SetLevel(level);
        Boot(40);
        auto* home = dynamic_cast<game::GameCom*>(
            game::WindowManager::Instance().GetWndByResName("GameCom"));
        ASSERT_TRUE(home);
        Tap(home->startBtn.Get());
        engine.RunFrames(5);
    }
    static engine::Vec2 Screen(engine::Vec3 world) {
        return engine::Vec2(engine::Camera::main()->WorldToScreenPoint(world));
    }
    void Send(engine::InputEventType t, engine::Vec3 world, int frames = 2) {
        engine::Input::Get().Inject(engine::InputEvent::Pointer(t, Screen(world)));
        engine.RunFrames(frames);  // 0.02 s: one physics step per move
    }
    // Press at the first point, move through the rest in screen steps of about `step`
    // pixels, release at the last unless `release` is false.
    void Stroke(const std::vector<engine::Vec3>& pts, bool release = true, float step = 34) {
        Send(engine::InputEventType::Down, pts[0]);
        engine::Vec3 at = pts[0];
        for (size_t i = 1; i < pts.size(); ++i) {
            float px = glm::length(Screen(pts[i]) - Screen(at));
            int n = std::max(1, int(px / step));
            for (int k = 1; k <= n; ++k) {
                if (!game::DrawLine::Instance->down) break;
                Send(engine::InputEventType::Move, at + (pts[i] - at) * (float(k) / float(n)));
            }
            at = pts[i];
        }
        if (release) Send(engine::InputEventType::Up, at);
    }
    engine::Transform* Layout(const char* child) {
        return game::LevelManager::Instance().LevelPrefab->Find(child);
    }
    static game::DrawLine& line() { return *game::DrawLine::Instance; }
    // World positions of the stroke's control points.
    static std::vector<engine::Vec3> Points() {
        std::vector<engine::Vec3> out;
        engine::Transform* rope = line().mRope.Get();
        if (!rope || !line().blueprint()) return out;
        for (auto& p : line().blueprint()->path.points())
            out.push_back(rope->position() + p.position);
        return out;
    }
};

}  // namespace test
