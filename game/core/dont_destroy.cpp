/*
 * Marks its object as persistent at Start, not at creation.
 */
#include "game/core/dont_destroy.h"

#include "engine/core/game_object.h"

namespace game {

void DontDestroy::Start() {
    engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game
