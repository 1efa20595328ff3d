#pragma once
#include "game/drawing/stroke_bot.h"
#include "game/fight/strike_bot.h"

namespace app {

// The autoplay bot: draws the level's reference stroke, then strikes through the fight. The
// run ends once the fight's outcome screen is due (the next level needs the outcome screens).
class Autoplay {
  public:
    explicit Autoplay(int levels) : levels_(levels) {}
    bool active() const { return levels_ > 0; }
    // After a frame; true once the bot has played its levels.
    bool Tick();

  private:
    int levels_ = 0;
    int played_ = 0;
    bool ballOver_ = false;
    int waited_ = 0;
    int after_ = 0;
    game::StrokeBot bot_;
    game::StrikeBot strikes_;
};

}  // namespace app
