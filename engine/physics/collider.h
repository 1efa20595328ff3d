#pragma once
// Base of every collider. A collider belongs to the nearest rigid body on its own object or an
// ancestor (it becomes one piece of that body's compound shape); without one it is static.
// Triggers report overlaps (OnTriggerEnter/Stay/Exit) and never push anything.
//
// Shape parameters are in the collider's local space; the object's world scale applies.
// Changes made through the setters reach the physics world before the next step or query.
#include <memory>

#include "engine/core/component.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/physics_types.h"

namespace engine {

namespace physics_detail {
struct ColliderRec;
}

// What the world builds a Bullet shape from.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};      // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    int direction = 1;    // capsule axis: 0 X, 1 Y, 2 Z
    std::shared_ptr<const CollisionMesh> mesh;
};

class Collider : public Component {
  public:
    // Smallest extent a shape keeps; smaller or negative sizes are clamped to it.
    static constexpr float kMinExtent = 1e-4f;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);

    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& m);
    float friction() const { return material_.friction; }
    void SetFriction(float f);
    float bounciness() const { return material_.bounciness; }
    void SetBounciness(float b);

    // The body this collider is part of, as of the last sync with the world (before each
    // step and query); null for a static collider or one not in the world.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderGeometry geometry() const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider() = default;
    Collider(const Collider& o) : Component(o), isTrigger_(o.isTrigger_), material_(o.material_) {}
    // Tells the world the shape changed.
    void ShapeChanged();
    // Clamps one size value with one log line naming the object; `what` names the field.
    float ClampExtent(float v, const char* what) const;

  private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    PhysicMaterial material_;
    Fresh<physics_detail::ColliderRec*> rec_;  // set while registered with the world
};

}  // namespace engine
