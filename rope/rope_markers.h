#pragma once
// Per-object settings of how ropes meet rigid bodies and colliders.
#include "engine/core/game_object.h"

namespace rope {

// On a rigid body's object: how strongly dynamic rope attachments pull this body, from 0 (the
// body holds the rope but is not pulled) to 1 (full two-way coupling, also the default for a
// body without this component).
class RopeRigidbody : public engine::Component {
  public:
    ENGINE_COMPONENT(RopeRigidbody)
    float influence = 1.0f;
};

// Marks an object whose colliders ropes are meant to touch. Every collider already meets
// ropes through Bullet's soft-rigid collision (subject to the rope's filter and the layer
// matrix), so this marker carries no behaviour of its own; it keeps scenes that name it
// loading and lets game code find such objects.
class RopeCollider : public engine::Component {
  public:
    ENGINE_COMPONENT(RopeCollider)
};

}  // namespace rope
