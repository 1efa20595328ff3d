#pragma once
// The physics world of one engine: a Bullet soft-rigid world (rope packages put their soft
// bodies in the same world and step with it), the layer collision matrix, and the bookkeeping
// that keeps components, transforms and Bullet objects in step.
//
// Frame order: Phase::FixedStep, FrameSlot::kPhysicsStep, each fixed step: SyncTransforms, a Bullet
// step of fixedDeltaTime, dynamic bodies write their transforms, then the step's collision and
// trigger callbacks (see contact_events.h).
//
// Broadphase filtering: an object on layer L has group 1 << L and mask = row L of the layer
// collision matrix, so other packages can give their objects a group and mask in the same bit
// space. The colliders of one rigid body (its compound and its triggers) never pair.
// Collision objects made here carry a user index of kObjectTag or kBodyTag; objects with any
// other user index belong to someone else and are ignored by events and queries.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_types.h"

class btSoftRigidDynamicsWorld;
struct btSoftBodyWorldInfo;
class btRigidBody;
class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;
class HingeJoint;

namespace physics_detail {
struct ColliderRec;
struct BodyRec;
struct JointRec;
struct BulletParts;
class ContactEvents;
}  // namespace physics_detail

// Solver and sleeping settings. Change them before bodies exist, or call PhysicsWorld::Apply.
struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    int solverIterations = 10;
    // A body falls asleep after two seconds below both speeds (m/s and rad/s).
    float sleepLinearVelocity = 0.1f;
    float sleepAngularVelocity = 0.1f;
    // Contacts closer than this count as touching for collision callbacks.
    float contactOffset = 0.01f;
    bool queriesHitTriggers = true;
};

class PhysicsWorld final : public Service {
  public:
    static constexpr int kObjectTag = 0x4C5301;  // a collider's own object (static or trigger)
    static constexpr int kBodyTag = 0x4C5302;    // a Rigidbody's btRigidBody

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world (created on first use).
    static PhysicsWorld& Get();
    static PhysicsWorld* Current();

    btSoftRigidDynamicsWorld* bulletWorld();
    btSoftBodyWorldInfo& softBodyWorldInfo();

    // One fixed step of `dt` seconds: what the FixedStep system runs.
    void Step(float dt);
    // Builds pending compounds, joints and static colliders and pulls transforms that scripts
    // moved into the world. Runs before every step and query.
    void SyncTransforms();

    PhysicsSettings& settings() { return settings_; }
    const PhysicsSettings& settings() const { return settings_; }
    // Pushes changed settings to the world and every body.
    void Apply();
    Vec3 gravity() const { return settings_.gravity; }
    void SetGravity(Vec3 g);  // non-finite is logged and ignored

    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Row `layer` of the matrix: the layers that layer collides with.
    uint32_t LayerCollisionMask(int layer) const;

    // Called with each btRigidBody just before it is deleted (its Rigidbody disabled or
    // destroyed), so soft-body anchors on it can be dropped. Returns an id for Remove.
    int AddBodyRemovedListener(std::function<void(btRigidBody*)> fn);
    void RemoveBodyRemovedListener(int id);

    // The collider a Bullet object and child index stand for; null for foreign objects.
    Collider* ColliderOf(const btCollisionObject* obj, int childIndex) const;

    // Counters for tests and benchmarks.
    int bodyCount() const { return int(bodies_.size()); }
    int colliderCount() const { return int(colliders_.size()); }
    uint64_t stepCount() const { return steps_; }
    // Touching pairs followed for Enter / Stay / Exit (pairs no script answers are not).
    size_t trackedContactPairs() const;

    // Internal: called by the components.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void ColliderChanged(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    enum BodyChange { kPropsChanged = 1, kShapeChanged = 2 };
    void BodyChanged(Rigidbody* rb, int what);
    void EnsureBuilt(Rigidbody* rb);
    void Register(HingeJoint* j);
    void Unregister(HingeJoint* j);
    void JointChanged(HingeJoint* j);
    void SetMoveTarget(Rigidbody* rb, const Vec3* p, const Quat* q);

  private:
    friend class physics_detail::ContactEvents;
    // Broadphase group and mask of an object on `layer` (see the top of this file).
    struct LayerFilter {
        int group, mask;
    };
    LayerFilter FilterOf(int layer) const;
    void DetectChanges();
    void ApplyStructure();
    void ApplyPoses();
    void ResolveOwner(physics_detail::ColliderRec& c);
    void Attach(physics_detail::ColliderRec& c, physics_detail::BodyRec* b);
    void BuildStatic(physics_detail::ColliderRec& c);
    void BuildBody(physics_detail::BodyRec& b);
    void ApplyBodyProps(physics_detail::BodyRec& b);
    void BuildTriggerObjects(physics_detail::BodyRec& b);
    void MoveTriggerObjects(physics_detail::BodyRec& b);
    void BuildJoint(physics_detail::JointRec& j);
    void ReleaseJoint(physics_detail::JointRec& j);
    void ReleaseJointsOf(physics_detail::BodyRec& b);
    void RemoveObject(physics_detail::ColliderRec& c);
    void RemoveBody(physics_detail::BodyRec& b);
    void WakeAround(const btCollisionObject* obj);
    void RefreshFilter(btCollisionObject* obj, int layer);
    void RecordPose(physics_detail::BodyRec& b);
    void WriteBack();
    void SortWriteOrder();
    void FreeGraveyard();

    Engine& engine_;
    int systemId_ = 0;
    std::unique_ptr<physics_detail::BulletParts> bt_;
    std::unique_ptr<physics_detail::ContactEvents> events_;
    PhysicsSettings settings_;
    uint32_t matrix_[32];
    float lastDt_ = 0.0f;
    uint64_t steps_ = 0;
    uint64_t nextSerial_ = 1;
    bool structureDirty_ = false;
    bool writeOrderDirty_ = true;
    bool inSync_ = false;
    std::vector<std::unique_ptr<physics_detail::ColliderRec>> colliders_;
    std::vector<std::unique_ptr<physics_detail::BodyRec>> bodies_;
    std::vector<std::unique_ptr<physics_detail::JointRec>> joints_;
    std::vector<physics_detail::BodyRec*> writeOrder_;
    // Records of removed components, freed once no event dispatch can still see them.
    std::vector<std::unique_ptr<physics_detail::ColliderRec>> deadColliders_;
    std::vector<std::unique_ptr<physics_detail::BodyRec>> deadBodies_;
    struct Listener {
        int id;
        std::function<void(btRigidBody*)> fn;
    };
    std::vector<Listener> bodyListeners_;
    int nextListenerId_ = 1;
};

}  // namespace engine
