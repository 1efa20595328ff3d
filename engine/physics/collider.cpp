/*
 * Links a collider component to the physics world. Enabling registers it and disabling unregisters
 * it; in between, shape and trigger changes are reported through ShapeChanged, while a corrected
 * material is written straight into the world's record. Without a record, setters only update the
 * fields.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_records.h"

namespace engine {

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(this);
}

void Collider::OnDisable() {
    // Current can be null, and then there is no world to unregister from.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(this);
}

void Collider::ShapeChanged() {
    if (!rec_.value) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderChanged(this);
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& m) {
    PhysicMaterial v = m;
    if (!std::isfinite(v.friction) || v.friction < 0) {
        Log::Warn("{} '{}': friction {} is invalid; 0 used", TypeName(),
                  gameObject() ? gameObject()->name() : "", v.friction);
        v.friction = 0;
    }
    if (!std::isfinite(v.bounciness) || v.bounciness < 0 || v.bounciness > 1) {
        // A finite value goes to the nearer bound, so 1.5 becomes 1 and -0.2 becomes 0, but
        // infinity and NaN both become 0.
        float fixed = std::isfinite(v.bounciness) ? std::clamp(v.bounciness, 0.0f, 1.0f) : 0.0f;
        Log::Warn("{} '{}': bounciness {} is outside 0..1; {} used", TypeName(),
                  gameObject() ? gameObject()->name() : "", v.bounciness, fixed);
        v.bounciness = fixed;
    }
    if (v == material_) return;
    material_ = v;
    // The material is not part of geometry(), so it is copied directly without ShapeChanged.
    if (rec_.value) rec_.value->material = material_;
}

void Collider::SetFriction(float f) {
    PhysicMaterial m = material_;
    m.friction = f;
    SetMaterial(m);
}

void Collider::SetBounciness(float b) {
    PhysicMaterial m = material_;
    m.bounciness = b;
    SetMaterial(m);
}

Rigidbody* Collider::attachedRigidbody() const {
    const physics_detail::ColliderRec* r = rec_.value;
    return r && r->body ? r->body->rb : nullptr;
}

float Collider::ClampExtent(float v, const char* what) const {
    // The finite test is what stops positive infinity; NaN would fail the comparison anyway.
    if (std::isfinite(v) && v >= kMinExtent) return v;
    Log::Warn("{} '{}': {} {} is not a positive size; clamped to {}", TypeName(),
              gameObject() ? gameObject()->name() : "", what, v, kMinExtent);
    return kMinExtent;
}

}  // namespace engine
