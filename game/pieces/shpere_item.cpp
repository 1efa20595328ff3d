/*
 * Publishes the WeaponParent that woke last through a static handle, and checks body speeds
 * against a limit on every update.
 */
#include "game/pieces/shpere_item.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace game {

engine::Handle<WeaponParent> WeaponParent::Instance;

void WeaponParent::Awake() {
    Instance = engine::Handle<WeaponParent>(this);
}

void SphereMaxVelocity::Start() {
    if (auto* rb = gameObject()->GetComponent<engine::Rigidbody>())
        mCenter = rb->worldCenterOfMass();
}

void SphereMaxVelocity::Update() {
    auto* rb = gameObject()->GetComponent<engine::Rigidbody>();
    if (!rb) return;
    auto over = [this](engine::Vec3 v) { return v.x > maxV || v.y > maxV || v.z > maxV; };
    // Zeroes the whole vector, not just the component over the limit; linear and angular motion
    // are judged separately.
    if (over(rb->velocity())) rb->SetVelocity(engine::Vec3(0.0f));
    if (over(rb->angularVelocity())) rb->SetAngularVelocity(engine::Vec3(0.0f));
}

}  // namespace game
