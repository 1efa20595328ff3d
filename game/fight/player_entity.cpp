#include "game/fight/player_entity.h"

namespace game {

engine::Handle<PlayerEntity> PlayerEntity::Instance;

void PlayerEntity::Awake() {
    Instance = engine::Handle<PlayerEntity>(this);
}

}  // namespace game
