#pragma once
// Internal bookkeeping of PhysicsWorld: one record per registered collider, body and joint.
// A record lives from the component's OnEnable to its OnDisable (the engine always disables a
// live component before freeing it), so the raw component pointers inside are valid exactly
// while the record is registered. Not for use outside engine/physics.
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/script.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_detail {

struct BodyRec;

// The scripts that receive a collider's events (its object's, then its body's object's, in
// component order), cached against the component lists of both objects (count and last id
// change with every add/remove), so a contact costs no walk over the components. While the
// engine's component list version and the owning body are the ones it was checked at, the
// cache is known current without looking at either object.
struct ReceiverCache {
    ObjectId objectLast{}, bodyLast{};
    uint32_t objectCount = ~0u, bodyCount = ~0u;
    uint64_t checkedAt = 0;  // Engine::componentListVersion when last compared; 0: never
    const BodyRec* checkedBody = nullptr;
    std::vector<Handle<Script>> scripts;
    // Per kind (0 solid, 1 trigger): known that no script answers. Exact until the lists
    // change, since a script that stopped answering never answers again.
    bool silent[2] = {false, false};
};

struct ColliderRec {
    Collider* collider = nullptr;  // valid while registered (see above)
    Handle<Transform> transform;
    uint64_t serial = 0;      // registration order: the stable order of event dispatch
    BodyRec* body = nullptr;  // owner; null = static
    bool trigger = false;
    bool removed = false;
    bool needsResolve = true;  // the owner must be looked up again
    bool needsShape = true;    // the Bullet shape must be rebuilt
    bool needsPose = false;    // a static collider moved
    bool warnedHull = false;
    bool allowConcave = false;  // what the current shape was built with
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> triangles;  // data behind a triangle mesh shape
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    bool objectInWorld = false;
    btTransform local = btTransform::getIdentity();  // in the owner body's transform space
    Vec3 scale{1.0f};                                // world scale the shape was built with
    float volume = 0.0f;
    float inscribed = 0.0f;  // radius of a sphere that fits inside (continuous detection)
    uint64_t sig = 0;        // transform chain signature last seen
    int layer = -1;
    PhysicMaterial material;
    ReceiverCache receivers;
};

struct BodyRec {
    Rigidbody* rb = nullptr;  // valid while registered
    Handle<Transform> transform;
    uint64_t serial = 0;
    bool removed = false;
    bool needsBuild = true;
    bool needsPose = false;
    bool inWorld = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // with zero or several solid colliders
    std::vector<ColliderRec*> solids;           // non-trigger members, by serial
    std::vector<ColliderRec*> triggers;         // trigger members (each has its own object)
    // The solids that have a shape, in compound child order (a point's child index).
    std::vector<ColliderRec*> children;
    btTransform com = btTransform::getIdentity();  // Bullet frame in transform space
    btTransform comInv = btTransform::getIdentity();
    bool comIsIdentity = true;  // a single centred collider: transform and body frame agree
    Vec3 scale{1.0f};
    uint64_t ownVersion = ~0ull;  // transform version after our last write or read
    uint64_t parentSig = 0;
    int layer = -1;
    int depth = 0;
    bool hasParent = false;
    bool nested = false;  // has a body among its ancestors (written back after it)
    glm::mat4 parentInv{1.0f};
    Quat parentRotInv{1, 0, 0, 0};
    uint64_t generation = 0;
    btVector3 preVelocity{0, 0, 0};
    bool hasMoveTarget = false;
    btTransform moveTarget = btTransform::getIdentity();
    bool kinematic = false;
    float maxDepenetration = INFINITY;
    bool warnedNaN = false;
};

struct JointRec {
    HingeJoint* joint = nullptr;  // valid while registered
    bool needsBuild = true;
    bool removed = false;
    std::unique_ptr<btHingeConstraint> constraint;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    ObjectId connectedId{};  // connectedBody when last built
    float angle0 = 0.0f;     // Bullet hinge angle that reads as 0, radians
    float lastAngle = 0.0f;  // angle when the constraint was last released, radians
    bool angleKnown = false;
    bool wasActive = false;
    bool connectedAnchorSet = false;
    ObjectId anchorFor{};  // the connectedBody the connected anchor was taken for
    bool warned = false;
};

// Whether this world made the Bullet object (see the tags in physics_world.h).
inline bool IsOurs(const btCollisionObject* o) {
    const int tag = o ? o->getUserIndex() : 0;
    return tag == PhysicsWorld::kObjectTag || tag == PhysicsWorld::kBodyTag;
}

// The collider a Bullet object and compound child index stand for; null for foreign objects and
// indices out of range. The record may be a removed one that a dispatch still holds.
inline ColliderRec* RecordOf(const btCollisionObject* o, int childIndex) {
    if (!IsOurs(o)) return nullptr;
    if (o->getUserIndex() == PhysicsWorld::kObjectTag)
        return static_cast<ColliderRec*>(o->getUserPointer());
    auto* b = static_cast<BodyRec*>(o->getUserPointer());
    if (b->children.size() == 1) return b->children[0];
    if (childIndex < 0 || childIndex >= int(b->children.size())) return nullptr;
    return b->children[size_t(childIndex)];
}

// Marks on our Bullet objects (user index 2): every collider the object stands for is known to
// have no receiver for a kind of contact (bit 0 solid, bit 1 trigger), valid at one component
// list version (its low 29 bits above the two kind bits). Event gathering reads them without
// leaving the object. An object starts unmarked and is unmarked when a rebuild changes the
// colliders it stands for; a collider that changes body always changes object.
inline int SilentMarks(const btCollisionObject* o, uint64_t version) {
    const int m = o->getUserIndex2();
    return m >= 0 && (m >> 2) == int(version & 0x1FFFFFFF) ? (m & 3) : 0;
}
inline void MarkSilent(btCollisionObject* o, bool trigger, uint64_t version) {
    o->setUserIndex2(int((version & 0x1FFFFFFF) << 2) | SilentMarks(o, version) |
                     (trigger ? 2 : 1));
}
inline void Unmark(btCollisionObject* o) {
    o->setUserIndex2(0);
}

// The one collider a Bullet object stands for whatever the contact's child index; null for a
// compound of several and for foreign objects.
inline ColliderRec* SoleRecordOf(const btCollisionObject* o) {
    if (!IsOurs(o)) return nullptr;
    if (o->getUserIndex() == PhysicsWorld::kObjectTag)
        return static_cast<ColliderRec*>(o->getUserPointer());
    auto* b = static_cast<BodyRec*>(o->getUserPointer());
    return b->children.size() == 1 ? b->children[0] : nullptr;
}

// The rigid body a Bullet object is part of (the body itself, or one of its triggers); null for
// static colliders and foreign objects.
inline BodyRec* OwnerOf(const btCollisionObject* o) {
    if (!IsOurs(o)) return nullptr;
    if (o->getUserIndex() == PhysicsWorld::kBodyTag)
        return static_cast<BodyRec*>(o->getUserPointer());
    return static_cast<ColliderRec*>(o->getUserPointer())->body;
}

// Broadphase filter of the world: Bullet's own group and mask test, and no pair between two
// colliders of one rigid body (its compound and its triggers), so a body's sensors never report
// the body itself or each other.
class PairFilter final : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // A body's solid colliders are one compound object; only its triggers are objects of
        // their own. Two solid objects are two bodies, so most pairs need no look-up.
        if (!((o0->getCollisionFlags() | o1->getCollisionFlags()) &
              btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return true;
        const BodyRec* a = OwnerOf(o0);
        return !a || a != OwnerOf(o1);
    }
};

// The Bullet objects of one world, in construction order (destroyed in reverse).
struct BulletParts {
    PairFilter pairFilter;  // the broadphase's pair cache points at it
    std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btSoftRigidDynamicsWorld> world;
    // Shapes replaced while a compound may still point at them; freed once every dirty body
    // has been rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes;
    void Retire(std::unique_ptr<btCollisionShape>& s) {
        if (s) retiredShapes.push_back(std::move(s));
    }
    void Retire(std::unique_ptr<btTriangleMesh>& m) {
        if (m) retiredMeshes.push_back(std::move(m));
    }
};

// Scales equal but for float noise: a shape is rebuilt only for a real change.
inline bool SameScale(Vec3 a, Vec3 b) {
    Vec3 d = glm::abs(a - b);
    return d.x <= 1e-6f * (1 + std::abs(a.x)) && d.y <= 1e-6f * (1 + std::abs(a.y)) &&
           d.z <= 1e-6f * (1 + std::abs(a.z));
}

using engine::Finite;

// The owning object's name for log lines; empty when there is none.
inline const char* NameOf(const Component* c) {
    GameObject* g = c ? c->gameObject() : nullptr;
    return g ? g->name().c_str() : "";
}

inline btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToGlm(const btVector3& v) {
    return Vec3(float(v.x()), float(v.y()), float(v.z()));
}
inline btQuaternion ToBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToGlm(const btQuaternion& q) {
    return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
inline btTransform ToBt(Vec3 p, Quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Hash of a transform and its ancestors (ids and change counters): any move, re-parenting or
// destruction along the chain changes it. Stops before `stop` (exclusive) when given; sets
// *reachedStop accordingly.
uint64_t ChainSignature(const Transform* t, const Transform* stop = nullptr,
                        bool* reachedStop = nullptr);

}  // namespace engine::physics_detail
