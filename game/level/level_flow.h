#pragma once
// The part of the level flow that the pieces it builds reach back into: the boxes and gadgets,
// the stroke and the fighters read and write these fields by name, and report back through
// these calls. LevelManager is the one implementation; the pieces include this header and never
// level_manager.h, so they stay below the flow that assembles them.
#include "engine/core/transform.h"
#include "game/core/kinds.h"

namespace game {

class LevelFlow {
  public:
    // The running level flow (the LevelManager service, made on first use).
    static LevelFlow& Instance();

    // Strokes still allowed in this level.
    int DrawLineNum = 1;
    // The fight grades: the stored grade plus the steps collected in this level, capped.
    int AttackGrade = 1;
    int SpeedGrade = 1;
    // The fight switch: on while the fighters may strike.
    bool mFightAction = false;
    engine::Handle<engine::Transform> LevelPrefab;
    engine::Handle<engine::Transform> Player;
    engine::Handle<engine::Transform> Boss;

    // The kept stroke starts the level: the gate opens on the last allowed stroke, and the
    // 10-second timer runs.
    virtual void LevelStart() = 0;
    // One completed step of a box.
    virtual void SetPowerData(BoxKind type) = 0;
    // A ball bursts: its material's effect plays where it was and the ball goes.
    virtual void PlayShpereParticle(engine::Transform* trans) = 0;
    // One step arrived at the weapon (None: a box with nothing to give).
    virtual void RefreshWeapon(BoxKind type) = 0;
    // One ball at `v3`, scattered by up to 0.3 × beisu across and 0.5 × beisu up and down.
    virtual void CreateAItem(engine::Vec3 v3, float beisu) = 0;

  protected:
    LevelFlow() = default;
    ~LevelFlow() = default;
};

}  // namespace game
