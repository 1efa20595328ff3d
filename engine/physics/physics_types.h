#pragma once
// Plain data of the physics layer: contact and raycast results, force modes, freeze flags and
// surface materials. Pointers inside results are valid until the end of the frame at most.
#include <cstdint>
#include <vector>

#include "engine/core/transform.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point{0.0f};
    // Points from the other collider towards the one receiving the callback.
    Vec3 normal{0.0f};
    // Distance between the surfaces at the point; negative while they overlap.
    float separation = 0.0f;
};

// What a script learns about the other side of a contact. `gameObject` and `transform` are
// those of the other rigid body when there is one, else of the other collider.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The other side's velocity minus this side's, taken before the step that made the contact.
    Vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;  // empty on Exit
};

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the collider's transform
};

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers()
// (true unless changed).
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

enum class ForceMode {
    Force = 0,           // mass * distance / time^2, applied over the next step
    Acceleration = 1,    // distance / time^2, ignores mass
    Impulse = 2,         // mass * distance / time, at once
    VelocityChange = 3,  // distance / time, at once, ignores mass
};

// Freeze flags by their bit values; combine them with |.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2;
constexpr int FreezePositionY = 4;
constexpr int FreezePositionZ = 8;
constexpr int FreezeRotationX = 16;
constexpr int FreezeRotationY = 32;
constexpr int FreezeRotationZ = 64;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

// Continuous keeps small fast bodies from passing through thin ones between two steps.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

// How the values of the two touching materials make the contact's value. When the two sides
// ask for different modes the larger enum value wins (Maximum over Multiply over Minimum over
// Average).
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    float friction = 0.6f;    // 0 = ice; Coulomb coefficient
    float bounciness = 0.0f;  // 0 = no bounce, 1 = no energy lost
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
    bool operator==(const PhysicMaterial&) const = default;
};

}  // namespace engine
