/*
 * Stores a hinge's settings and tells PhysicsWorld about changes; the Bullet constraint is reached
 * through the joint's record. OnEnable registers the joint and OnDisable unregisters it. In
 * between, setters store an accepted value and call Changed, while a refused value is logged and
 * leaves the joint as it was.
 */
#include "engine/physics/hinge_joint.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_records.h"

namespace engine {
using physics_detail::Finite;
using physics_detail::NameOf;

void HingeJoint::OnEnable() {
    PhysicsWorld::Get().Register(this);
}

void HingeJoint::OnDisable() {
    // The world may already be gone here, so Current() is used and tested for null.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(this);
}

void HingeJoint::Changed() {
    // Without a record there is no joint to update; the new value just stays stored.
    if (!rec_.value) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->JointChanged(this);
}

void HingeJoint::SetAnchor(Vec3 a) {
    if (!Finite(a)) {
        Log::Warn("HingeJoint '{}': anchor is not finite; ignored", NameOf(this));
        return;
    }
    anchor_ = a;
    Changed();
}

void HingeJoint::SetAxis(Vec3 a) {
    if (!Finite(a) || glm::length(a) < 1e-6f) {
        Log::Warn("HingeJoint '{}': axis ({}, {}, {}) has no direction; ignored", NameOf(this), a.x,
                  a.y, a.z);
        return;
    }
    // Stored at the length given: (0, 0, 5) is kept as it is.
    axis_ = a;
    Changed();
}

void HingeJoint::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    Changed();
}

void HingeJoint::SetConnectedAnchor(Vec3 a) {
    if (!Finite(a)) {
        Log::Warn("HingeJoint '{}': connected anchor is not finite; ignored", NameOf(this));
        return;
    }
    connectedAnchor_ = a;
    // An explicit anchor turns auto-configuration off, or the pose would replace it.
    autoConfigure_ = false;
    Changed();
}

void HingeJoint::SetUseLimits(bool on) {
    useLimits_ = on;
    Changed();
}

void HingeJoint::SetLimits(JointLimits l) {
    if (!std::isfinite(l.min) || !std::isfinite(l.max)) {
        Log::Warn("HingeJoint '{}': limits are not finite; ignored", NameOf(this));
        return;
    }
    limits_ = l;
    Changed();
}

void HingeJoint::SetEnableCollision(bool on) {
    enableCollision_ = on;
    Changed();
}

float HingeJoint::angle() const {
    const physics_detail::JointRec* r = rec_.value;
    if (!r || !r->constraint) return 0.0f;
    // Both angles are radians: a hinge at 1.5 with angle0 0.5 reports about 57.3 degrees.
    return glm::degrees(float(r->constraint->getHingeAngle()) - r->angle0);
}

bool HingeJoint::isActive() const {
    return rec_.value && rec_.value->constraint != nullptr;
}

}  // namespace engine
