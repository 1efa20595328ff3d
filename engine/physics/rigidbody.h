#pragma once
// A rigid body. Its shape is the compound of the colliders on its object and on descendants
// that have no body of their own; its centre of mass is their volume-weighted centroid, with
// the principal axes of their combined inertia. Adding, removing or re-parenting a collider
// rebuilds the compound before the next step or query.
//
// Dynamic bodies move their transform after every step; kinematic ones follow their transform
// (or MovePosition / MoveRotation targets) and push dynamic ones. Moving the transform of a
// dynamic body from a script teleports it, keeping its velocity.
//
// Velocities are world space; angular velocity in radians per second.
#include <cstdint>
#include <limits>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

class btRigidBody;

namespace engine {

namespace physics_detail {
struct BodyRec;
}

class Rigidbody final : public Component {
  public:
    ENGINE_COMPONENT(Rigidbody)

    float mass() const { return mass_; }
    void SetMass(float m);  // below 1e-7 or not finite: clamped with a log line
    float drag() const { return drag_; }
    void SetDrag(float d);  // linear damping per second, >= 0
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    // Bit set of RigidbodyConstraints; frozen axes are world axes and stay exact.
    int constraints() const { return constraints_; }
    void SetConstraints(int flags);  // unknown bits are logged and dropped
    bool freezeRotation() const;
    void SetFreezeRotation(bool on);
    // Upper bound of the speed at which the solver pushes this body out of an overlap; infinite
    // by default. 0 stops it sinking further but never pushes it out.
    float maxDepenetrationVelocity() const { return maxDepenetrationVelocity_; }
    void SetMaxDepenetrationVelocity(float v);  // negative or NaN: logged and ignored
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode m);

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);  // wakes the body; ignored (with a log line) when not finite
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);

    // The pose of this body's transform as the physics world holds it.
    Vec3 position() const;
    Quat rotation() const;
    // Centre of mass in this object's local space (unscaled) and in world space.
    Vec3 centerOfMass() const;
    Vec3 worldCenterOfMass() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // Kinematic: moves there during the next step, pushing what is in the way. Dynamic:
    // teleports.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // The Bullet body, after building any pending change; null while this component is not in
    // the world. The object itself lives until the component is disabled or destroyed; a
    // rebuild of the compound keeps the object but moves its frame (centre of mass), and
    // bumps generation().
    btRigidBody* bulletBody();
    uint64_t generation() const;
    // The Bullet body frame in this object's transform space (rigid: position and rotation).
    Vec3 bodyFrameOffset() const;
    Quat bodyFrameRotation() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void Changed(int what);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = RigidbodyConstraints::None;
    float maxDepenetrationVelocity_ = std::numeric_limits<float>::infinity();
    CollisionDetectionMode detection_ = CollisionDetectionMode::Continuous;
    // Velocities kept while no Bullet body exists (templates, before the first build).
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    Fresh<physics_detail::BodyRec*> rec_;  // set while registered with the world
};

}  // namespace engine
