#pragma once
// The skinned body of a stickman fighter, built from its skeleton when it wakes: one tube per
// limb and torso bone, each ring weighted to its bone (the ring at a joint shared with the
// parent bone), so the bones bend one mesh. The rigid limb pieces it replaces are switched off;
// head and hands stay. Sits on the fighter's body object (child 1) with its skinned renderer.
#include "engine/core/script.h"

namespace game {

class StickmanBody : public engine::Script {
  public:
    ENGINE_COMPONENT(StickmanBody)
    void Awake() override;
    // Bones the mesh was built on (0 until built).
    int boneCount() const { return mBones; }

  private:
    int mBones = 0;
};

}  // namespace game
