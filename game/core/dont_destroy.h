#pragma once
#include "engine/core/script.h"

namespace game {

// Keeps its object alive across scene loads.
class DontDestroy : public engine::Script {
  public:
    ENGINE_COMPONENT(DontDestroy)
    void Start() override;
};

}  // namespace game
