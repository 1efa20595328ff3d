#pragma once
// Places kept for further analytics services: a scene may carry them, they report nothing.
#include "engine/core/script.h"

namespace game {

// Registers itself and keeps its object across scene loads, like UmengSDK.
class GASDK : public engine::Script {
  public:
    ENGINE_COMPONENT(GASDK)
    static engine::Handle<GASDK> Instance;
    void Awake() override;
};

class TenjinSDK : public engine::Script {
  public:
    ENGINE_COMPONENT(TenjinSDK)
};

}  // namespace game
