#pragma once
// How the fight answers a steady finger: taps, the player's landed hits, and the longest
// stretch of the running fight without one (from the fight's start or the last landed hit).
// Sampled once a frame by whoever taps (the benchmark, the pace tests).
#include "game/fight/fight_record.h"

namespace game {

struct FightPace {
    int taps = 0;
    int hits = 0;             // the player's hits on the boss (a double strike counts twice)
    double longestGap = 0;    // seconds of unscaled time
    double fightSeconds = 0;  // unscaled seconds the fight switch was on

    // Call after each frame with the taps so far and the unscaled clock.
    void Sample(int tapsSoFar, double now);

  private:
    int seenHits_ = -1;
    double lastHit_ = -1, lastNow_ = -1;
};

}  // namespace game
