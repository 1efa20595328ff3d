#include "game/fight/boss_entity.h"

namespace game {

engine::Handle<BossEntity> BossEntity::Instance;

void BossEntity::Awake() {
    Instance = engine::Handle<BossEntity>(this);
}

}  // namespace game
