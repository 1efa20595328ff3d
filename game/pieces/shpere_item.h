#pragma once
// Marker scripts of the level pieces: ShpereItem on every ball (its material name picks its
// burst), WeaponParent on every fighter's hand (the holder that woke last takes the next
// weapon), Portal (settings only) and SphereMaxVelocity (a velocity limiter some pieces carry).
#include <string>

#include "engine/core/script.h"
#include "engine/core/transform.h"
#include "game/core/script_fields.h"

namespace game {

class ShpereItem : public engine::Script {
  public:
    ENGINE_COMPONENT(ShpereItem)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = ShpereItem;
        return std::tuple{GAME_FIELD(matName)};
    }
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
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = Portal;
        return std::tuple{GAME_FIELD(UpPos), GAME_FIELD(Radius)};
    }
    engine::Handle<engine::Transform> UpPos;
    float Radius = 0;
};

// Stops its body when any velocity component passes maxV (only positive components compare).
class SphereMaxVelocity : public engine::Script {
  public:
    ENGINE_COMPONENT(SphereMaxVelocity)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = SphereMaxVelocity;
        return std::tuple{GAME_FIELD(maxV)};
    }
    float maxV = 0;
    void Start() override;
    void Update() override;

  private:
    engine::Vec3 mCenter{0.0f};
};

}  // namespace game
