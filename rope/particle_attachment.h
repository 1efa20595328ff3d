#pragma once
// Pins the particles of one group of a rope (on the same object) to a target:
//   Static:  the particles are held at the target's point where they were when the attachment
//            took hold, and move with the target's transform (position, rotation, scale).
//   Dynamic: Bullet anchors the particles to the target's rigid body (the nearest Rigidbody on
//            the target's object or an ancestor), so rope and body pull on each other. A target
//            without a rigid body in the world is held as Static instead (one log line).
// An attachment takes hold at the next solver step, and again after the rope is rebuilt or
// reset; changing its fields re-attaches it. A rope never collides with the body it is
// attached to.
#include "engine/core/game_object.h"
#include "rope/rope_blueprint.h"

namespace rope {

enum class AttachmentType { Static = 0, Dynamic = 1 };

class ParticleAttachment : public engine::Component {
  public:
    ENGINE_COMPONENT(ParticleAttachment)

    engine::Handle<engine::Transform> target;
    ParticleGroupPtr particleGroup;
    AttachmentType attachmentType = AttachmentType::Static;

    // Set once a Dynamic attachment has logged its fallback, so it logs once.
    bool warnedFallback() const { return warned_.value; }
    void MarkWarnedFallback() { warned_.value = true; }

  private:
    engine::Fresh<bool> warned_;
};

}  // namespace rope
