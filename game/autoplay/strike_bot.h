#pragma once
// The autoplay bot's fight: while the fight is on it taps the middle of the screen at a steady
// human rhythm, through the same input a player's finger uses (a press one frame, the release
// the next).
namespace game {

class StrikeBot {
  public:
    // Taps per second of real (unscaled) time; the slow motion of a killing blow does not
    // change the finger's pace.
    static constexpr float kTapsPerSecond = 3.0f;

    explicit StrikeBot(float tapsPerSecond = kTapsPerSecond) : tapsPerSecond_(tapsPerSecond) {}

    // Call after each frame; injects the events for the next one.
    void Tick();
    int taps() const { return taps_; }

  private:
    float tapsPerSecond_;
    bool down_ = false;
    double nextTap_ = -1;
    int taps_ = 0;
};

}  // namespace game
