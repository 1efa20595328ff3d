/*
 * Holds a rigid body's settings and passes them to its world record and Bullet body while the
 * component is registered. Setters check their input, store it and then either update the live
 * body or ask for a rebuild. Getters prefer the live body and fall back on stored values or the
 * transform when there is none. Forces and torques go through `bulletBody()`, which first builds
 * pending structure, so they work directly after enabling; with no body in the world they are
 * dropped, not queued.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_records.h"

namespace engine {
using namespace physics_detail;

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Register(this);
}

void Rigidbody::OnDisable() {
    // Uses Current so that disabling during shutdown does not create a new world.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(this);
}

void Rigidbody::Changed(int what) {
    // Without a record there is no body to update; the field already holds the new value.
    if (!rec_.value) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyChanged(this, what);
}

void Rigidbody::SetMass(float m) {
    if (!std::isfinite(m) || m < 1e-7f) {
        // A positive but tiny mass is raised to the minimum, while zero, negative and non-finite
        // values keep the current one. So 1e-9 becomes 1e-7, and -5 leaves the mass as it was and
        // returns below without a rebuild.
        float fixed = std::isfinite(m) && m > 0 ? 1e-7f : mass_;
        Log::Warn("Rigidbody '{}': mass {} is not a positive number; {} used", NameOf(this), m,
                  fixed);
        m = fixed;
    }
    if (m == mass_) return;
    mass_ = m;
    // Inertia depends on mass, so this asks for a rebuild rather than a property update.
    Changed(PhysicsWorld::kShapeChanged);
}

void Rigidbody::SetDrag(float d) {
    if (!std::isfinite(d) || d < 0) {
        Log::Warn("Rigidbody '{}': drag {} is invalid; ignored", NameOf(this), d);
        return;
    }
    drag_ = d;
    Changed(PhysicsWorld::kPropsChanged);
}

void Rigidbody::SetAngularDrag(float d) {
    if (!std::isfinite(d) || d < 0) {
        Log::Warn("Rigidbody '{}': angular drag {} is invalid; ignored", NameOf(this), d);
        return;
    }
    angularDrag_ = d;
    Changed(PhysicsWorld::kPropsChanged);
}

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    Changed(PhysicsWorld::kPropsChanged);
    // A sleeping body would not react to the new setting until something else woke it.
    WakeUp();
}

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    Changed(PhysicsWorld::kShapeChanged);
}

void Rigidbody::SetConstraints(int flags) {
    if (flags & ~RigidbodyConstraints::FreezeAll) {
        Log::Warn("Rigidbody '{}': constraint bits {:#x} are not freeze flags; dropped",
                  NameOf(this), flags & ~RigidbodyConstraints::FreezeAll);
        // Keeps the valid part of a mixed value: 3 & 126 leaves 2, which is FreezePositionX.
        flags &= RigidbodyConstraints::FreezeAll;
    }
    if (flags == constraints_) return;
    constraints_ = flags;
    Changed(PhysicsWorld::kPropsChanged);
}

// True only when all three rotation axes are frozen: flags of 48 (X and Y) give false, 112 gives
// true.
bool Rigidbody::freezeRotation() const {
    return (constraints_ & RigidbodyConstraints::FreezeRotation) ==
           RigidbodyConstraints::FreezeRotation;
}

// Position flags survive: with FreezePositionY (4) set, switching on gives 4 | 112 = 116 and
// switching off gives 4 again.
void Rigidbody::SetFreezeRotation(bool on) {
    SetConstraints(on ? constraints_ | RigidbodyConstraints::FreezeRotation
                      : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::SetMaxDepenetrationVelocity(float v) {
    // Infinity passes this check, unlike in the drag setters.
    if (std::isnan(v) || v < 0) {
        Log::Warn("Rigidbody '{}': max depenetration velocity {} is invalid; ignored", NameOf(this),
                  v);
        return;
    }
    maxDepenetrationVelocity_ = v;
    // Written straight into the record, so neither a property update nor a rebuild is requested.
    if (rec_.value) rec_.value->maxDepenetration = v;
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
    if (m == detection_) return;
    detection_ = m;
    Changed(PhysicsWorld::kShapeChanged);
}

Vec3 Rigidbody::velocity() const {
    const BodyRec* b = rec_.value;
    // Once a body exists the simulation owns the velocity, and `velocity_` is just the last value
    // set. Unregistering copies the live value back into it.
    return b && b->body ? ToGlm(b->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (!Finite(v)) {
        Log::Warn("Rigidbody '{}': velocity is not finite; ignored", NameOf(this));
        return;
    }
    // Stored even when there is no body yet or it is kinematic, in which case nothing below runs.
    velocity_ = v;
    BodyRec* b = rec_.value;
    if (b && b->body && !b->kinematic) {
        // The factor removes motion along locked axes: (3, 4, 0) with a factor of (1, 0, 1)
        // becomes (3, 0, 0). Setting a velocity does not wake a body in Bullet, hence the explicit
        // activation.
        b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
        b->body->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    const BodyRec* b = rec_.value;
    return b && b->body ? ToGlm(b->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!Finite(w)) {
        Log::Warn("Rigidbody '{}': angular velocity is not finite; ignored", NameOf(this));
        return;
    }
    angularVelocity_ = w;
    BodyRec* b = rec_.value;
    if (b && b->body && !b->kinematic) {
        // Masked by the angular factor for the same reason as the linear velocity.
        b->body->setAngularVelocity(ToBt(w) * b->body->getAngularFactor());
        b->body->activate(true);
    }
}

Vec3 Rigidbody::position() const {
    const BodyRec* b = rec_.value;
    // Bullet places a body at its centre of mass, and `comInv` leads back to the object's origin.
    // With an unrotated offset of (0, 1, 0) and the body at (0, 5, 0), the result is (0, 4, 0).
    if (b && b->body) return ToGlm((b->body->getWorldTransform() * b->comInv).getOrigin());
    Transform* t = transform();
    return t ? t->position() : Vec3(0.0f);
}

Quat Rigidbody::rotation() const {
    const BodyRec* b = rec_.value;
    // The body frame can also be rotated against the object, so the same correction is needed
    // here.
    if (b && b->body) return ToGlm((b->body->getWorldTransform() * b->comInv).getRotation());
    Transform* t = transform();
    return t ? t->rotation() : Quat(1, 0, 0, 0);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    const BodyRec* b = rec_.value;
    if (b && b->body) return ToGlm(b->body->getCenterOfMassPosition());
    Transform* t = transform();
    // Without a body the centre is unknown and the object's origin stands in, which makes
    // `centerOfMass()` zero.
    return t ? t->position() : Vec3(0.0f);
}

Vec3 Rigidbody::centerOfMass() const {
    Transform* t = transform();
    return t ? t->InverseTransformPoint(worldCenterOfMass()) : Vec3(0.0f);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Warn("Rigidbody '{}': force is not finite; ignored", NameOf(this));
        return;
    }
    btRigidBody* body = bulletBody();
    if (!body || isKinematic_) return;
    const btVector3 f = ToBt(force);
    const btScalar m = btScalar(mass_);
    // Bullet divides by mass, so multiplying first makes a mode independent of it: an acceleration
    // of 2 on a mass of 5 is applied as a force of 10. Forces act over the next step, whereas
    // impulses change the velocity immediately.
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body->applyCentralForce(f * m);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(f * m);
            break;
    }
    // Bullet does not move sleeping bodies, so the push would have no effect without this.
    body->activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!Finite(force) || !Finite(worldPoint)) {
        Log::Warn("Rigidbody '{}': force or point is not finite; ignored", NameOf(this));
        return;
    }
    btRigidBody* body = bulletBody();
    if (!body || isKinematic_) return;
    // Bullet expects the point as a world-space offset from the centre of mass. A zero offset
    // gives a pure push, and other offsets can add spin.
    const btVector3 rel = ToBt(worldPoint) - body->getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= btScalar(mass_);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body->applyForce(f, rel);
    else
        body->applyImpulse(f, rel);
    body->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Warn("Rigidbody '{}': torque is not finite; ignored", NameOf(this));
        return;
    }
    btRigidBody* body = bulletBody();
    if (!body || isKinematic_) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        // Mass-independent modes act through the inertia as if it were the identity times mass.
        case ForceMode::Acceleration:
            body->applyTorque(t * btScalar(mass_));
            break;
        case ForceMode::VelocityChange:
            // Here neither mass nor inertia plays a part: the value is added directly to the
            // angular velocity, with locked axes masked out.
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::MovePosition(Vec3 p) {
    if (!Finite(p)) {
        Log::Warn("Rigidbody '{}': MovePosition target is not finite; ignored", NameOf(this));
        return;
    }
    // A registered body gets a target through the world, with null standing for the part that is
    // not being moved. Otherwise the transform jumps there at once.
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && rec_.value)
        w->SetMoveTarget(this, &p, nullptr);
    else if (Transform* t = transform())
        t->SetPosition(p);
}

void Rigidbody::MoveRotation(Quat q) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
        glm::length(q) < 1e-6f) {
        Log::Warn("Rigidbody '{}': MoveRotation target is invalid; ignored", NameOf(this));
        return;
    }
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && rec_.value)
        w->SetMoveTarget(this, nullptr, &q);
    else if (Transform* t = transform())
        t->SetRotation(q);
}

void Rigidbody::Sleep() {
    BodyRec* b = rec_.value;
    if (!b || !b->body || b->kinematic) return;
    // Velocities are cleared so that the body does not resume its old motion when it wakes.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    BodyRec* b = rec_.value;
    if (b && b->body && !b->kinematic) b->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const BodyRec* b = rec_.value;
    // Also false for kinematic, unbuilt and unregistered bodies, so false does not prove that the
    // body is being simulated.
    return b && b->body && !b->kinematic && !b->body->isActive();
}

btRigidBody* Rigidbody::bulletBody() {
    if (!rec_.value) return nullptr;
    // Building changes world state, so the record is read afresh afterwards. A body that exists
    // but is not in the world is reported as null.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->EnsureBuilt(this);
    return rec_.value && rec_.value->inWorld ? rec_.value->body.get() : nullptr;
}

uint64_t Rigidbody::generation() const {
    return rec_.value ? rec_.value->generation : 0;
}

// Offset of the Bullet body's frame from the object's origin, in the object's own frame; zero
// while unregistered.
Vec3 Rigidbody::bodyFrameOffset() const {
    return rec_.value ? ToGlm(rec_.value->com.getOrigin()) : Vec3(0.0f);
}

Quat Rigidbody::bodyFrameRotation() const {
    return rec_.value ? ToGlm(rec_.value->com.getRotation()) : Quat(1, 0, 0, 0);
}

}  // namespace engine
