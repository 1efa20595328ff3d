/*
 * Publishes the waking GASDK through a static handle and keeps its object across scene loads.
 */
#include "game/bridge/placeholder_sdks.h"

#include "engine/core/game_object.h"

namespace game {

engine::Handle<GASDK> GASDK::Instance;

void GASDK::Awake() {
    Instance = engine::Handle<GASDK>(this);
    engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game
