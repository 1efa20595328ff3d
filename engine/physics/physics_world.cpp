/*
 * Keeps a Bullet world in step with the engine's collider, rigid body and joint components through
 * one heap-allocated record per component. Registering or changing a component mostly just marks
 * its record and sets `structureDirty_`; the Bullet objects follow when SyncTransforms or
 * EnsureBuilt runs. A step syncs first, simulates, writes the new poses back and only then
 * dispatches contact callbacks. Those callbacks may unregister components, so records of removed
 * colliders and bodies wait in the dead lists until FreeGraveyard finds neither a dispatch nor a
 * sync in progress.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/contact_events.h"
#include "engine/physics/contact_solver.h"
#include "engine/physics/world_records.h"

namespace engine {
using namespace physics_detail;

namespace physics_detail {

// Hashes the id and version of each transform from `t` up to, but not including, `stop`, so a
// change to an ancestor or a new parent gives a different value. With a null `stop` the walk goes
// to the root and `reachedStop` becomes false; with `t == stop` the bare seed comes back and it
// becomes true.
uint64_t ChainSignature(const Transform* t, const Transform* stop, bool* reachedStop) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    bool reached = false;
    for (; t; t = t->parent()) {
        if (t == stop) {
            reached = true;
            break;
        }
        ObjectId id = t->Id();
        // Index in the high half, generation in the low half: index 3 with generation 2 gives
        // 0x300000002. A slot reused by a new object therefore hashes differently.
        h ^= (uint64_t(id.index) << 32) | id.generation;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        // The version goes in after the id has been scrambled, so that a change in one cannot
        // simply cancel a change in the other.
        h ^= t->version();
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 29;
    }
    if (reachedStop) *reachedStop = reached;
    return h;
}

}  // namespace physics_detail

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      bt_(std::make_unique<BulletParts>()),
      events_(std::make_unique<ContactEvents>()) {
    // All bits set: each layer collides with each other layer until IgnoreLayerCollision clears a
    // bit.
    std::fill(std::begin(matrix_), std::end(matrix_), 0xFFFFFFFFu);
    // The dispatcher keeps a pointer to the configuration and the world keeps pointers to all four
    // parts, so they are built in this order and must outlive the world.
    bt_->config = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>();
    bt_->dispatcher = std::make_unique<btCollisionDispatcher>(bt_->config.get());
    bt_->broadphase = std::make_unique<btDbvtBroadphase>();
    bt_->broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&bt_->pairFilter);
    bt_->solver = std::make_unique<ContactSolver>();
    bt_->world = std::make_unique<btSoftRigidDynamicsWorld>(
        bt_->dispatcher.get(), bt_->broadphase.get(), bt_->solver.get(), bt_->config.get());
    // Static objects are sleeping and get their boxes updated when they move, so the
    // broadphase only refreshes what is awake.
    bt_->world->setForceUpdateAllAabbs(false);
    btSoftBodyWorldInfo& info = bt_->world->getWorldInfo();
    info.m_broadphase = bt_->broadphase.get();
    info.m_dispatcher = bt_->dispatcher.get();
    Apply();
    systemId_ = engine_.AddSystem(Phase::FixedStep, FrameSlot::kPhysicsStep,
                                  [this] { Step(Time::fixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    // The system's lambda captures `this`, so it has to go before anything it would step is torn
    // down.
    engine_.RemoveSystem(systemId_);
    events_->Clear();
    btSoftRigidDynamicsWorld* w = bt_->world.get();
    // Constraints refer to their bodies, so joints are taken apart first. Clearing `rec_.value`
    // makes a component that is disabled later look unregistered, and its calls then do nothing.
    for (auto& j : joints_) {
        if (j->constraint) w->removeConstraint(j->constraint.get());
        j->constraint.reset();
        if (j->joint) j->joint->rec_.value = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) w->removeRigidBody(b->body.get());
        // The body has left the world here but still exists, so listeners can drop what they
        // attached to it.
        for (auto& l : bodyListeners_)
            if (b->body && l.fn) l.fn(b->body.get());
        if (b->rb) b->rb->rec_.value = nullptr;
    }
    for (auto& c : colliders_) {
        if (c->objectInWorld) w->removeCollisionObject(c->object.get());
        if (c->collider) c->collider->rec_.value = nullptr;
    }
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    deadBodies_.clear();
    deadColliders_.clear();
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Get().Service<PhysicsWorld>();
}

// Unlike Get, this never creates the world; it returns null when there is no engine or no world
// yet. Components use it on paths that may run during shutdown.
PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::Current();
    return e ? e->FindService<PhysicsWorld>() : nullptr;
}

btSoftRigidDynamicsWorld* PhysicsWorld::bulletWorld() {
    return bt_->world.get();
}
btSoftBodyWorldInfo& PhysicsWorld::softBodyWorldInfo() {
    return bt_->world->getWorldInfo();
}

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // `lastDt_` starts at 0, so the first valid step always takes this branch; later ones do so
    // only when the step length changes.
    if (dt != lastDt_) {
        lastDt_ = dt;  // drag is converted to per-step damping
        for (auto& b : bodies_)
            if (b->body) ApplyBodyProps(*b);
    }
    SyncTransforms();
    // Taken after the sync, so bodies just built are included, and before the solver changes
    // anything: collision callbacks report the approach velocity, not the one left after the
    // bounce.
    for (auto& b : bodies_)
        if (b->inWorld) b->preVelocity = b->body->getLinearVelocity();
    // maxSubSteps 0: exactly one Bullet step of dt, no interpolation.
    bt_->world->stepSimulation(dt, 0, dt);
    ++steps_;
    // Poses are written before the callbacks run, so scripts see transforms that match the
    // contacts they are told about.
    WriteBack();
    events_->Gather(*bt_->dispatcher, settings_);
    events_->Dispatch();
    // Components removed inside a callback could not be freed during the dispatch; this is where
    // their records go.
    FreeGraveyard();
}

size_t PhysicsWorld::trackedContactPairs() const {
    return events_->trackedPairs();
}

void PhysicsWorld::Apply() {
    btSoftRigidDynamicsWorld* w = bt_->world.get();
    w->setGravity(ToBt(settings_.gravity));
    // Soft bodies read gravity from the world info rather than from the world's own setting, so
    // both copies must be kept equal.
    w->getWorldInfo().m_gravity = ToBt(settings_.gravity);
    w->getSolverInfo().m_numIterations = std::max(1, settings_.solverIterations);
    for (auto& b : bodies_)
        if (b->body) ApplyBodyProps(*b);
}

void PhysicsWorld::SetGravity(Vec3 g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::Warn("physics: gravity ({}, {}, {}) is not finite; ignored", g.x, g.y, g.z);
        return;
    }
    settings_.gravity = g;
    bt_->world->setGravity(ToBt(g));
    bt_->world->getWorldInfo().m_gravity = ToBt(g);
    // A sleeping body would hang where it is despite the new gravity. Kinematic bodies and those
    // not using gravity are left alone.
    for (auto& b : bodies_)
        if (b->body && !b->kinematic && b->rb->useGravity()) b->body->activate(true);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warn("physics: IgnoreLayerCollision({}, {}): layers are 0..31; ignored", a, b);
        return;
    }
    // Called for both orders to keep the matrix symmetric. Ignoring 3 and 5 on a fresh matrix
    // clears bit 5 of row 3 (0xFFFFFFDF) and bit 3 of row 5 (0xFFFFFFF7). With `a == b` both calls
    // touch the same bit.
    auto set = [&](int row, int bit) {
        if (ignore)
            matrix_[row] &= ~(1u << bit);
        else
            matrix_[row] |= 1u << bit;
    };
    set(a, b);
    set(b, a);
    // Existing objects on either layer take the new row (and lose pairs it now forbids).
    for (auto& c : colliders_)
        if (c->objectInWorld && (c->layer == a || c->layer == b))
            RefreshFilter(c->object.get(), c->layer);
    // Bodies need their own pass: their solid colliders sit in the body's compound and have no
    // object of their own in the world.
    for (auto& body : bodies_)
        if (body->inWorld && (body->layer == a || body->layer == b))
            RefreshFilter(body->body.get(), body->layer);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Layers out of range count as not ignored, in line with the full mask LayerCollisionMask
    // returns for them.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (matrix_[a] & (1u << b)) == 0;
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? matrix_[layer] : 0xFFFFFFFFu;
}

void PhysicsWorld::RefreshFilter(btCollisionObject* obj, int layer) {
    btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
    // Without a proxy the object is not in the broadphase, so there is no filter to change.
    if (!proxy) return;
    const LayerFilter f = FilterOf(layer);
    proxy->m_collisionFilterGroup = f.group;
    proxy->m_collisionFilterMask = f.mask;
    // A new proxy with the new filter: pairs it now forbids go, pairs it now allows are found
    // even if nothing moves.
    bt_->world->refreshBroadphaseProxy(obj);
    // `upcast` gives null for anything but a rigid body. Neighbours are woken as well, since one
    // of them may just have lost its support.
    if (auto* rb = btRigidBody::upcast(obj)) rb->activate(true);
    WakeAround(obj);
}

int PhysicsWorld::AddBodyRemovedListener(std::function<void(btRigidBody*)> fn) {
    int id = nextListenerId_++;
    bodyListeners_.push_back({id, std::move(fn)});
    return id;
}

void PhysicsWorld::RemoveBodyRemovedListener(int id) {
    for (auto& l : bodyListeners_)
        if (l.id == id) l.fn = nullptr;  // erased later: a listener may remove itself
}

// A removed collider's shape can stay in a compound until the body is rebuilt, so a hit may still
// lead to its record; such hits return null.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    const ColliderRec* c = RecordOf(obj, childIndex);
    return c && !c->removed ? c->collider : nullptr;
}

// ---- registration -------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    // A record means the collider is already registered, so a second call adds nothing.
    if (c->rec_.value) return;
    auto r = std::make_unique<ColliderRec>();
    r->collider = c;
    r->transform = Handle<Transform>(c->transform());
    // Colliders and bodies draw from one counter, so serials are unique across both and follow
    // registration order.
    r->serial = nextSerial_++;
    r->trigger = c->isTrigger();
    r->material = c->material();
    // This raw pointer stays good when `colliders_` grows, because only the owning pointers move,
    // not the record.
    c->rec_.value = r.get();
    colliders_.push_back(std::move(r));
    structureDirty_ = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    ColliderRec* r = c->rec_.value;
    if (!r) return;
    c->rec_.value = nullptr;
    r->removed = true;
    // Read now because the link to the body is cut below, while the events still need to know
    // whose collider it was.
    Rigidbody* body = r->body ? r->body->rb : nullptr;
    if (r->body) {
        BodyRec& b = *r->body;
        // The record may be in either list; erasing from the one that lacks it does nothing.
        std::erase(b.solids, r);
        std::erase(b.triggers, r);
        b.needsBuild = true;
        r->body = nullptr;
    }
    RemoveObject(*r);
    // The shape may still be a child of the old compound until that body is rebuilt.
    bt_->Retire(r->shape);
    bt_->Retire(r->triangles);
    auto it =
        std::find_if(colliders_.begin(), colliders_.end(), [r](auto& p) { return p.get() == r; });
    if (it != colliders_.end()) {
        // Ownership moves rather than ends, which keeps `r` valid for the rest of this method and
        // for a dispatch that may be running.
        deadColliders_.push_back(std::move(*it));
        colliders_.erase(it);
    }
    structureDirty_ = true;
    // `r->collider` is still set during this call and is cleared only afterwards.
    events_->OnColliderRemoved(r, body);
    r->collider = nullptr;
    FreeGraveyard();
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    ColliderRec* r = c->rec_.value;
    if (!r) return;
    // Only flags are set, so several changes before the next sync cost one rebuild.
    r->needsShape = true;
    r->needsResolve = true;
    r->material = c->material();
    structureDirty_ = true;
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->rec_.value) return;
    auto b = std::make_unique<BodyRec>();
    b->rb = rb;
    b->transform = Handle<Transform>(rb->transform());
    b->serial = nextSerial_++;
    rb->rec_.value = b.get();
    bodies_.push_back(std::move(b));
    writeOrderDirty_ = true;
    structureDirty_ = true;
    // Colliders below may now belong to this body.
    if (GameObject* go = rb->gameObject())
        for (Collider* c : go->GetComponentsInChildren<Collider>(true))
            if (c->rec_.value) c->rec_.value->needsResolve = true;
    // Joints without a constraint may have been waiting for this body, so they get another try.
    for (auto& j : joints_)
        if (!j->constraint) j->needsBuild = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    BodyRec* b = rb->rec_.value;
    if (!b) return;
    if (b->body) {
        // Kept so a later OnEnable starts where it stopped.
        rb->velocity_ = ToGlm(b->body->getLinearVelocity());
        rb->angularVelocity_ = ToGlm(b->body->getAngularVelocity());
    }
    rb->rec_.value = nullptr;
    b->removed = true;
    // `b->rb` is still set while the body is taken out and is cleared only after the record has
    // moved to the dead list.
    RemoveBody(*b);
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [b](auto& p) { return p.get() == b; });
    if (it != bodies_.end()) {
        deadBodies_.push_back(std::move(*it));
        bodies_.erase(it);
    }
    b->rb = nullptr;
    writeOrderDirty_ = true;
    structureDirty_ = true;
    FreeGraveyard();
}

void PhysicsWorld::BodyChanged(Rigidbody* rb, int what) {
    BodyRec* b = rb->rec_.value;
    if (!b) return;
    // A shape change waits for the next structural pass, while property changes reach an existing
    // body at once. If both bits are set, only the rebuild is requested.
    if (what & kShapeChanged) {
        b->needsBuild = true;
        structureDirty_ = true;
    } else if (b->body) {
        ApplyBodyProps(*b);
    }
}

void PhysicsWorld::EnsureBuilt(Rigidbody* rb) {
    // Does the structural part of a sync only, so a force can be applied right after a body is
    // enabled without waiting for the next step.
    if (rb->rec_.value && structureDirty_) ApplyStructure();
}

void PhysicsWorld::Register(HingeJoint* j) {
    if (j->rec_.value) return;
    auto r = std::make_unique<JointRec>();
    r->joint = j;
    j->rec_.value = r.get();
    joints_.push_back(std::move(r));
    structureDirty_ = true;
}

void PhysicsWorld::Unregister(HingeJoint* j) {
    JointRec* r = j->rec_.value;
    if (!r) return;
    j->rec_.value = nullptr;
    // Joint records have no dead list: this one is deleted at once, even during a dispatch, so no
    // pointer to it may be kept.
    ReleaseJoint(*r);
    std::erase_if(joints_, [r](auto& p) { return p.get() == r; });
}

void PhysicsWorld::JointChanged(HingeJoint* j) {
    if (JointRec* r = j->rec_.value) {
        r->needsBuild = true;
        structureDirty_ = true;
    }
}

void PhysicsWorld::FreeGraveyard() {
    // Code further up the call stack may still hold record pointers. Returning is enough, as a
    // later call frees what has piled up.
    if (events_->dispatching() || inSync_) return;
    events_->Compact();
    deadColliders_.clear();
    deadBodies_.clear();
    // Drops the listeners that RemoveBodyRemovedListener only blanked.
    std::erase_if(bodyListeners_, [](const Listener& l) { return !l.fn; });
}

// Wakes sleeping bodies whose boxes touch `obj`'s box: a support that moves or goes away must
// not leave what rested on it hanging.
void PhysicsWorld::WakeAround(const btCollisionObject* obj) {
    if (!obj || !obj->getBroadphaseHandle()) return;
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o != self && !o->isStaticOrKinematicObject() && !o->isActive()) o->activate(true);
            return true;
        }
    } waker;
    waker.self = obj;
    btVector3 mn, mx;
    // The box is computed from the object's current transform, not taken from the broadphase,
    // whose stored box may be older.
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), mn, mx);
    // Resting bodies can sit slightly apart. With the support's top at y = 1.00, the padded box
    // reaches 1.05 and still finds a body whose box starts at 1.04.
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    bt_->broadphase->aabbTest(mn - pad, mx + pad, waker);
}

}  // namespace engine
