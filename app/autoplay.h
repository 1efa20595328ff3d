#pragma once
// The autoplay bot plays levels unattended, through the same input a player's finger uses:
// at the home bar it buys one upgrade when the money allows (speed, attack, health in turn),
// taps the start area and draws the layout's reference stroke, strikes through the fight, then
// on the victory screen takes the plain and the multiplied reward in turn, or on the defeat
// screen taps restart. A level is over once the next one is built and the home bar is back.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/math.h"
#include "game/autoplay/strike_bot.h"
#include "game/autoplay/stroke_bot.h"

namespace uikit {
class GObject;
}

namespace app {

// One finished level, with the run's counters so far.
struct LevelResult {
    int level = 0;  // the stored level number it was played at
    bool won = false;
    int played = 0;
    int wins = 0;
    int losses = 0;
};

class Autoplay {
  public:
    explicit Autoplay(int levels) : levels_(levels) {}
    bool active() const { return levels_ > 0; }
    int levels() const { return levels_; }
    // After a frame; true once the bot has played its levels (or cannot go on).
    bool Tick();
    // Called after each level.
    std::function<void(const LevelResult&)> onLevel;
    const LevelResult& last() const { return result_; }
    // Frames a run of these levels may take at most (a stalled level ends the run sooner).
    // (In 64 bits and capped: a run of a million levels asks for more frames than an int holds.)
    int frameBudget() const {
        int64_t frames = int64_t(levels_) * (kLevelFrames + kFightFrames) + 600;
        return int(std::min<int64_t>(frames, std::numeric_limits<int>::max()));
    }
    // The bot gave up (a stroke it could not draw, a screen that never came, a stalled level).
    bool failed() const { return failed_; }

  private:
    enum class Phase { Shop, Play, Outcome, NextLevel };
    // A level that takes longer than this many frames (100 per game second) outside its fight
    // has stalled. A fight is given its own, longer time: far into the game a won fight takes
    // hundreds of taps, and the boss's attacks end every fight in the end.
    static constexpr int kLevelFrames = 12000;
    static constexpr int kFightFrames = 60000;

    void StartLevel();
    bool Shop();
    bool Play();
    bool Outcome();
    bool NextLevel();
    // A press on the object's centre now and its release on the next Tick.
    void TapOn(const uikit::GObject* o);
    bool Fail(const std::string& why);

    int levels_ = 0;
    Phase phase_ = Phase::Shop;
    LevelResult result_;
    int level_ = 0;        // the level being played
    int frames_ = 0;       // frames in this level outside its fight
    int fightFrames_ = 0;  // frames of this level's fight
    int phaseFrames_ = 0;  // frames in this phase
    int upgradeKind_ = 0;  // the next kind to buy: 0 speed, 1 attack, 2 health
    bool failed_ = false;
    bool shopped_ = false;
    bool ballOver_ = false;
    bool won_ = false;
    bool tapped_ = false;
    bool releasePending_ = false;
    engine::Vec2 releaseAt_{0, 0};
    game::StrokeBot bot_;
    game::StrikeBot strikes_;
};

}  // namespace app
