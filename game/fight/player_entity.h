#pragma once
// The player's fighter: the touch window turns touches into strikes through Attck while the
// fight is on. The fighter's statistics, combos and animations build on this class.
#include "engine/core/script.h"

namespace game {

class PlayerEntity : public engine::Script {
  public:
    ENGINE_COMPONENT(PlayerEntity)
    static engine::Handle<PlayerEntity> Instance;

    void Awake() override;
    virtual void Attck() {}
};

}  // namespace game
