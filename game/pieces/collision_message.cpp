#include "game/pieces/collision_message.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_types.h"

namespace game {

void CollisionMessage::OnCollisionEnter(const engine::Collision& c) {
    if (method.empty() || !c.transform) return;
    engine::GameObject* other = c.transform->gameObject();
    // A ball already on its way out (burst this step) hits nothing more.
    if (!other->CompareTag(tag) || other->IsDestroying()) return;
    gameObject()->SendMessage(method);
}

}  // namespace game
