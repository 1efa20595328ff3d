#pragma once
// Plays a level's ball phase like a player: taps the home bar's start area, waits for the
// camera to settle, then draws the layout's reference stroke as finger events through the
// input service (so through the touch window), one step of at least the line's minimum travel
// per frame that ran a physics step. Tick it once after every engine frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/transform.h"

namespace game {

class StrokeBot {
  public:
    enum class State { WaitStart, TapStart, WaitCamera, Drawing, Lifting, Drawn, Failed };

    // Call after each frame; injects the events for the next one.
    void Tick();
    // A hand that is not exact: every point of the drawn path, press and lift included, moves
    // by up to `pixels` in a direction and distance drawn from `seed` (its own generator, so
    // the game's random stream is left alone).
    void Shake(float pixels, uint32_t seed);
    // Draws these world points instead of the layout's reference stroke, expecting `hinges`.
    void DrawInstead(std::vector<engine::Vec3> points, int hinges);
    // Frames to wait on the home bar before tapping start.
    void WaitFirst(int frames) { idleFrames_ = frames; }
    State state() const { return state_; }
    bool drawn() const { return state_ == State::Drawn; }
    // What the stroke should have made and what it made (valid once drawn).
    int expectedHinges() const { return expectedHinges_; }
    int hinges() const;
    // Screen points (bottom-left pixels) of the stroke the bot draws.
    const std::vector<engine::Vec2>& path() const { return path_; }

  private:
    bool PlanPath();
    void Press(engine::Vec2 p);
    void Move(engine::Vec2 p);
    void Lift(engine::Vec2 p);
    State state_ = State::WaitStart;
    int wait_ = 0;
    size_t next_ = 0;
    double lastFixedTime_ = -1;
    int expectedHinges_ = 0;
    std::vector<engine::Vec2> path_;
    float shakePixels_ = 0;
    uint32_t shakeSeed_ = 0;
    int idleFrames_ = 0;
    bool custom_ = false;
    std::vector<engine::Vec3> customPoints_;
    int customHinges_ = 0;
};

}  // namespace game
