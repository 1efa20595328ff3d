#pragma once
// Marker scripts of the level pieces: ShpereItem on every ball (its material name picks its
// burst), WeaponParent on every fighter's hand (the holder that woke last takes the next
// weapon), Portal (settings only) and SphereMaxVelocity (a velocity limiter some pieces carry).
#include <string>

#include "engine/core/script.h"
#include "engine/core/transform.h"

namespace game {

class ShpereItem : public engine::Script {
  public:
    ENGINE_COMPONENT(ShpereItem)
    std::string matName;
};

class WeaponParent : public engine::Script {
  public:
    ENGINE_COMPONENT(WeaponParent)
    static engine::Handle<WeaponParent> Instance;
    void Awake() override;
};

class Portal : public engine::Script {
  public:
    ENGINE_COMPONENT(Portal)
    engine::Handle<engine::Transform> UpPos;
    float Radius = 0;
};

// Stops its body when any velocity component passes maxV (only positive components compare).
class SphereMaxVelocity : public engine::Script {
  public:
    ENGINE_COMPONENT(SphereMaxVelocity)
    float maxV = 0;
    void Start() override;
    void Update() override;

  private:
    engine::Vec3 mCenter{0.0f};
};

}  // namespace game
