#pragma once
// A hinge between this object's rigid body and `connectedBody`, or the world when that is
// empty. `anchor` and `axis` are in this object's local space. The connected anchor is taken
// from the pose at the moment the joint is first built, and again whenever `connectedBody`
// changes (autoConfigureConnectedAnchor), so a joint made or reconnected where the bodies stand
// holds them there.
//
// Needs a Rigidbody on the same object; without one it logs once and does nothing. A
// connectedBody that is set but destroyed is refused with one log line; one destroyed later
// releases the joint (logged once).
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace engine {

namespace physics_detail {
struct JointRec;
}

struct JointLimits {
    float min = 0.0f;  // degrees from the angle at creation
    float max = 0.0f;
    bool operator==(const JointLimits&) const = default;
};

class HingeJoint final : public Component {
  public:
    ENGINE_COMPONENT(HingeJoint)

    // Read when the joint is built and checked before every step; changing it rebuilds.
    Handle<Rigidbody> connectedBody;

    Vec3 anchor() const { return anchor_; }
    void SetAnchor(Vec3 a);
    Vec3 axis() const { return axis_; }
    void SetAxis(Vec3 a);  // a zero or non-finite axis is logged and ignored
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    // In connectedBody's local space, or world space without one.
    Vec3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec3 a);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    JointLimits limits() const { return limits_; }
    void SetLimits(JointLimits l);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    // Degrees turned about the axis since the joint was built; 0 while not built.
    float angle() const;
    // True while a Bullet constraint holds the bodies.
    bool isActive() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void Changed();

    Vec3 anchor_{0.0f};
    Vec3 axis_{1.0f, 0.0f, 0.0f};
    bool autoConfigure_ = true;
    Vec3 connectedAnchor_{0.0f};
    bool useLimits_ = false;
    JointLimits limits_;
    bool enableCollision_ = false;
    Fresh<physics_detail::JointRec*> rec_;
};

}  // namespace engine
