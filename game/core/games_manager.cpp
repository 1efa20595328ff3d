/*
 * Gives access to the shared flags service and steps the counter mPassTimes, which moves only once
 * the saved level is above 2.
 */
#include "game/core/games_manager.h"

#include "game/core/local_data.h"

namespace game {

GamesManager& GamesManager::Instance() {
    return engine::Engine::Get().Service<GamesManager>();
}

void GamesManager::isPlayInitializeAds() {
    if (LocalData::Instance().Level() <= 2) return;
    // From the initial 2 the first counted call leaves 1. The next reaches 0 and is set back to 2,
    // so callers never see 0 after a call.
    --mPassTimes;
    if (mPassTimes <= 0) mPassTimes = 2;
}

}  // namespace game
