#include "game/autoplay/fight_pace.h"

#include <algorithm>

#include "game/level/level_manager.h"

namespace game {

void FightPace::Sample(int tapsSoFar, double now) {
    const int recorded = FightRecord::Get().playerHits;
    if (!LevelManager::Instance().mFightAction) {
        // Before the start and after the end nothing counts; a new fight starts afresh.
        seenHits_ = recorded;
        lastHit_ = lastNow_ = -1;
        return;
    }
    if (lastNow_ >= 0) fightSeconds += now - lastNow_;
    lastNow_ = now;
    if (seenHits_ < 0) seenHits_ = recorded;
    if (lastHit_ < 0) lastHit_ = now;
    taps = tapsSoFar;
    if (recorded > seenHits_) {
        hits += recorded - seenHits_;
        seenHits_ = recorded;
        lastHit_ = now;
    }
    longestGap = std::max(longestGap, now - lastHit_);
}

}  // namespace game
