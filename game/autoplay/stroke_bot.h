#pragma once
// Plays a level's ball phase like a player: taps the home bar's start area, waits for the
// camera to settle, then draws the layout's reference stroke as finger events through the
// input service (so through the touch window), one step of at least the line's minimum travel
// per frame that ran a physics step. Tick it once after every engine frame.
#include <string>
#include <vector>

#include "engine/core/transform.h"

namespace game {

class StrokeBot {
  public:
    enum class State { WaitStart, TapStart, WaitCamera, Drawing, Lifting, Drawn, Failed };

    // Call after each frame; injects the events for the next one.
    void Tick();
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
};

}  // namespace game
