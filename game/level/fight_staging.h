#pragma once
// The staging between the ball phase and the fight: the camera turns to the sword, the boxes
// move aside and fly their steps into the blade (attack) and hilt (speed), each step swapping
// the part for the next grade's with a pop; then the parts merge into one weapon, the level
// goes, the weapon flies into the player's hand and the player runs to its spot. A chain of
// tweens used as timers; the state it needs lives in LevelManager.
#include <functional>

#include "engine/core/transform.h"
#include "game/core/kinds.h"

namespace game {

class LevelManager;

class FightStaging {
  public:
    // The level timer ran out.
    static void FightTime(LevelManager& lm);
    static void RefreshPower(LevelManager& lm);
    static void MoveToTarget(engine::Transform* trans, engine::Vec3 pos, float time, bool isLocal,
                             std::function<void()> action);
    // One step arrived; None only checks for completion.
    static void RefreshWeapon(LevelManager& lm, BoxKind type);
    static void WeaponAnim(engine::Transform* trans);
    static void SynWeapon(LevelManager& lm);
    static void WeaponToHand(engine::Transform* parent);
    static void CameraToIdel();

    // Where the parts meet, along x from the arena's origin.
    static constexpr float kMergeX = -1.3f;
};

}  // namespace game
