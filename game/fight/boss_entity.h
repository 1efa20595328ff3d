#pragma once
// The bosses: the fight boss (BossEntity) and the gallery bosses idling on their pedestals
// (IdelBossEntity). Their fighting and idling behaviour builds on these classes.
#include "engine/core/script.h"

namespace game {

class BossEntity : public engine::Script {
  public:
    ENGINE_COMPONENT(BossEntity)
    static engine::Handle<BossEntity> Instance;
    void Awake() override;
};

class IdelBossEntity : public engine::Script {
  public:
    ENGINE_COMPONENT(IdelBossEntity)
};

}  // namespace game
