/*
 * Copies a Bullet world's objects and hinges into a separate btDiscreteDynamicsWorld and steps
 * that copy. The constructor walks the source's object array, wraps each copy in a TwinCopy and
 * stores that record's address in the copy's user pointer. Everything later finds its data through
 * that pointer: the solver reads surfaces and push-out caps during a step, and the catcher pass
 * reads the ball and box marks right after it. Held copies wait outside the world until AddHeld
 * moves them in. A caught ball leaves the world, but its record stays allocated until the twin is
 * destroyed.
 */
#include "bench/raw_twin.h"

#include <BulletSoftBody/btSoftBody.h>

#include <algorithm>
#include <tuple>

namespace bench {

// A copied object and what the twin knows of it; the copy's user pointer points here.
struct TwinCopy {
    // The record is kept behind a unique_ptr, so its address, and with it the user pointer, stays
    // valid while the vectors grow or the record moves from held_ to objects_.
    std::unique_ptr<btCollisionObject> object;
    TwinObject info;
    size_t order = 0;  // place in the source world's object array
    // Filter bits read from the source's broadphase proxy; a held body needs them again when
    // AddHeld puts it in the world.
    int group = 0, mask = 0;
    // Guards against removing an object twice, both in CatchBalls and in the destructor.
    bool inWorld = false;
};

namespace {

// The cast holds only for objects whose user pointer is a TwinCopy or null, which the constructor
// ensures for each copy it makes.
const TwinCopy* CopyOf(const btCollisionObject* o) {
    return static_cast<const TwinCopy*>(o->getUserPointer());
}
const TwinObject* InfoOf(const btCollisionObject* o) {
    const TwinCopy* c = CopyOf(o);
    return c ? &c->info : nullptr;
}

// The surface a contact point's child index stands for; null when none is known.
const TwinSurface* SurfaceOf(const TwinObject* t, int childIndex) {
    // No surfaces means null, and Prepare then leaves Bullet's own combined values on the point.
    if (!t || t->surfaces.empty()) return nullptr;
    // A single entry covers the whole object whatever the index, including the -1 Bullet gives for
    // a shape without children.
    if (t->surfaces.size() == 1) return &t->surfaces[0];
    if (childIndex < 0 || childIndex >= int(t->surfaces.size())) return nullptr;
    return &t->surfaces[size_t(childIndex)];
}

// The larger of the two modes decides, so the result doesn't depend on the order of the bodies.
// With values 0.6 and 0.2, modes 0 and 2 give mode 2 and 0.12, while modes 0 and 0 give the
// average, 0.4.
float Combine(float a, float b, int ma, int mb) {
    switch (std::max(ma, mb)) {
        case 1:
            return std::min(a, b);
        case 2:
            return a * b;
        case 3:
            return std::max(a, b);
        default:
            return 0.5f * (a + b);
    }
}

// Bullet's solver with each contact point's surfaces combined and its push-out capped just
// before the points are solved.
class TwinSolver final : public btSequentialImpulseConstraintSolver {
  public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override {
        // This must come before the base call, which copies friction, restitution and error
        // reduction from the points into its own constraint rows; later changes to the points
        // would not reach this solve.
        for (int i = 0; i < numManifolds; ++i) Prepare(*manifolds[i], info);
        return btSequentialImpulseConstraintSolver::solveGroup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
            debugDrawer, dispatcher);
    }

  private:
    static void Prepare(btPersistentManifold& m, const btContactSolverInfo& info) {
        const TwinObject* t0 = InfoOf(m.getBody0());
        const TwinObject* t1 = InfoOf(m.getBody1());
        // A side without a record counts as infinite, so one finite cap is enough to limit the
        // pair.
        const float depen =
            std::min(t0 ? t0->maxDepenetration : INFINITY, t1 ? t1->maxDepenetration : INFINITY);
        const bool cap = std::isfinite(depen);
        for (int i = 0; i < m.getNumContacts(); ++i) {
            btManifoldPoint& p = m.getContactPoint(i);
            const TwinSurface* a = SurfaceOf(t0, p.m_index0);
            const TwinSurface* b = SurfaceOf(t1, p.m_index1);
            // Both sides need a known surface; with only one, the point keeps the values Bullet
            // combined.
            if (a && b) {
                p.m_combinedFriction =
                    Combine(a->friction, b->friction, a->frictionCombine, b->frictionCombine);
                p.m_combinedRestitution =
                    Combine(a->bounciness, b->bounciness, a->bounceCombine, b->bounceCombine);
            }
            // Bullet reports overlap as a negative distance, so the sign is flipped to get a
            // positive depth.
            const float depth = -float(p.getDistance());
            // Example: depth 0.05, step 0.02 and erp 0.2 would push apart at 0.5 m/s. With a cap
            // of 0.25 the limit is 0.25 * 0.02 / 0.05 = 0.1, which brings the speed down to 0.25.
            // The min means the cap can only soften the push, and the depth test keeps the
            // division away from zero.
            if (cap && depth > 0.0f) {
                // The solver pushes an overlap apart at depth * erp / dt.
                p.m_contactERP =
                    std::min(float(info.m_erp2), depen * float(info.m_timeStep) / depth);
                p.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP;
            } else {
                // Points persist from step to step, so a flag set while they overlapped has to be
                // cleared, or the solver would go on using the old value.
                p.m_contactPointFlags &= ~BT_CONTACT_FLAG_HAS_CONTACT_ERP;
            }
        }
    }
};

std::unique_ptr<btRigidBody> CopyBody(const btRigidBody& rb) {
    // Bullet stores inverses, and zero stands for immovable. Zero is passed on as zero, so a
    // static body or a locked rotation axis stays that way; an inverse mass of 0.5 becomes mass 2.
    const btScalar mass = rb.getInvMass() > 0 ? 1 / rb.getInvMass() : 0;
    const btVector3 inv = rb.getInvInertiaDiagLocal();
    const btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                            inv.z() > 0 ? 1 / inv.z() : 0);
    // There is no motion state, so the pose comes from m_startWorldTransform below. The shape is
    // shared with the source body, and the const_cast is there because Bullet takes a non-const
    // pointer.
    btRigidBody::btRigidBodyConstructionInfo info(
        mass, nullptr, const_cast<btCollisionShape*>(rb.getCollisionShape()), inertia);
    info.m_startWorldTransform = rb.getWorldTransform();
    info.m_friction = rb.getFriction();
    info.m_restitution = rb.getRestitution();
    info.m_linearDamping = rb.getLinearDamping();
    info.m_angularDamping = rb.getAngularDamping();
    info.m_linearSleepingThreshold = rb.getLinearSleepingThreshold();
    info.m_angularSleepingThreshold = rb.getAngularSleepingThreshold();
    auto body = std::make_unique<btRigidBody>(info);
    // Set after construction, because the constructor picks flags of its own from the mass.
    body->setCollisionFlags(rb.getCollisionFlags());
    body->setFlags(rb.getFlags());
    body->setLinearFactor(rb.getLinearFactor());
    body->setAngularFactor(rb.getAngularFactor());
    body->setLinearVelocity(rb.getLinearVelocity());
    body->setAngularVelocity(rb.getAngularVelocity());
    body->setCcdMotionThreshold(rb.getCcdMotionThreshold());
    body->setCcdSweptSphereRadius(rb.getCcdSweptSphereRadius());
    // Adding a body to a world overwrites its gravity unless its flags disable world gravity, so
    // this value lasts only for bodies whose copied flags say so.
    body->setGravity(rb.getGravity());
    body->forceActivationState(rb.getActivationState());
    return body;
}

std::unique_ptr<btCollisionObject> CopyObject(const btCollisionObject& o) {
    auto copy = std::make_unique<btCollisionObject>();
    copy->setCollisionShape(const_cast<btCollisionShape*>(o.getCollisionShape()));
    copy->setWorldTransform(o.getWorldTransform());
    copy->setFriction(o.getFriction());
    copy->setRestitution(o.getRestitution());
    copy->setCollisionFlags(o.getCollisionFlags());
    // The game's static colliders sleep: their boxes stay put and no pair of two of them is
    // ever tested.
    copy->forceActivationState(o.getActivationState());
    return copy;
}

}  // namespace

// The world keeps raw pointers to the configuration, dispatcher, broadphase and solver, so the
// member order has to build them before it and destroy them after it.
RawTwin::RawTwin(btDynamicsWorld& src, const TwinDescription& described, float contactOffset,
                 const std::vector<const btCollisionObject*>& heldBack)
    : contactOffset_(contactOffset),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<TwinSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
    world_->setGravity(src.getGravity());
    world_->getSolverInfo() = src.getSolverInfo();
    // Bounding boxes are then refreshed only for active objects, and sleeping ones cost nothing
    // here.
    world_->setForceUpdateAllAabbs(false);
    std::map<const btCollisionObject*, size_t> heldAt;
    for (size_t k = 0; k < heldBack.size(); ++k) heldAt[heldBack[k]] = k;
    // Slots follow the order of heldBack. An entry not found in the source leaves a null slot,
    // which AddHeld skips.
    held_.resize(heldBack.size());
    // Maps source bodies to copies that are already in the world; held bodies are left out, so the
    // hinge loop below doesn't find them.
    std::map<const btCollisionObject*, btRigidBody*> bodies;
    const btCollisionObjectArray& arr = src.getCollisionObjectArray();
    for (int i = 0; i < arr.size(); ++i) {
        const btCollisionObject* o = arr[i];
        if (btSoftBody::upcast(o)) continue;  // the rope is left out
        auto c = std::make_unique<TwinCopy>();
        c->order = size_t(i);
        c->group = o->getBroadphaseHandle()->m_collisionFilterGroup;
        c->mask = o->getBroadphaseHandle()->m_collisionFilterMask;
        if (auto d = described.find(o); d != described.end()) c->info = d->second;
        const btRigidBody* rb = btRigidBody::upcast(o);
        c->object = rb ? CopyBody(*rb) : CopyObject(*o);
        c->object->setUserPointer(c.get());
        if (auto h = heldAt.find(o); h != heldAt.end()) {
            held_[h->second] = std::move(c);
            continue;
        }
        if (auto* body = btRigidBody::upcast(c->object.get())) {
            world_->addRigidBody(body, c->group, c->mask);
            bodies[o] = body;
        } else {
            world_->addCollisionObject(c->object.get(), c->group, c->mask);
        }
        c->inWorld = true;
        objects_.push_back(std::move(c));
    }
    for (int i = 0; i < src.getNumConstraints(); ++i) {
        auto* h = dynamic_cast<btHingeConstraint*>(src.getConstraint(i));
        // A hinge is copied only if its first body is in the twin. If just the second is absent,
        // the one-body form ties the first to the world instead.
        if (!h || !bodies.count(&h->getRigidBodyA())) continue;
        btRigidBody* a = bodies[&h->getRigidBodyA()];
        auto b = bodies.find(&h->getRigidBodyB());
        std::unique_ptr<btHingeConstraint> j;
        if (b != bodies.end())
            j = std::make_unique<btHingeConstraint>(*a, *b->second, h->getAFrame(), h->getBFrame(),
                                                    h->getUseReferenceFrameA());
        else
            j = std::make_unique<btHingeConstraint>(*a, h->getAFrame(), h->getUseReferenceFrameA());
        if (h->hasLimit())
            j->setLimit(h->getLowerLimit(), h->getUpperLimit(), h->getLimitSoftness(),
                        h->getLimitBiasFactor(), h->getLimitRelaxationFactor());
        // Bullet's second argument asks whether to disable collisions between the linked bodies,
        // hence the negation.
        const bool linkedCollide = h->getRigidBodyA().checkCollideWith(&h->getRigidBodyB());
        world_->addConstraint(j.get(), !linkedCollide);
        joints_.push_back(std::move(j));
    }
}

RawTwin::~RawTwin() {
    // Joints and objects are members declared after world_, so they are freed before it. Without
    // these removals the world's destructor would walk pointers to freed objects.
    for (auto& j : joints_) world_->removeConstraint(j.get());
    for (auto& c : objects_)
        if (c->inWorld) world_->removeCollisionObject(c->object.get());
}

void RawTwin::Step(float dt) {
    // Zero substeps makes Bullet advance by exactly dt in one step, with no leftover time carried
    // into the next call.
    world_->stepSimulation(dt, 0, dt);
    CatchBalls();
}

void RawTwin::AddHeld(size_t from, size_t to, const btVector3& velocity) {
    // The range is clamped to the held list, and a slot already released is null, so asking for it
    // again does nothing.
    for (size_t k = from; k < to && k < held_.size(); ++k) {
        std::unique_ptr<TwinCopy>& c = held_[k];
        auto* body = c ? btRigidBody::upcast(c->object.get()) : nullptr;
        if (!body) continue;
        // The product is per axis: velocity (2, -3, 5) with a linear factor of (1, 1, 0) gives (2,
        // -3, 0).
        body->setLinearVelocity(velocity * body->getLinearFactor());
        world_->addRigidBody(body, c->group, c->mask);
        body->activate(true);
        c->inWorld = true;
        objects_.push_back(std::move(c));
    }
}

// The game hears of a ball on a box through the contacts read after the step (those closer
// than the contact offset), and destroys the ball at the end of that frame, before the next
// step: the boxes in the order they were made, each in the order its balls were made.
void RawTwin::CatchBalls() {
    struct Taken {
        size_t box, ball;
        TwinCopy* copy;
    };
    // Hits are collected first, because removing a body also drops its manifolds from the
    // dispatcher and would upset the index loop.
    std::vector<Taken> taken;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        // A manifold can exist for a pair whose bounds overlap without a single contact point.
        if (m->getNumContacts() == 0) continue;
        const TwinCopy* c0 = CopyOf(m->getBody0());
        const TwinCopy* c1 = CopyOf(m->getBody1());
        if (!c0 || !c1) continue;
        const bool ball0 = c0->info.ball && c1->info.catcher;
        if (!ball0 && !(c1->info.ball && c0->info.catcher)) continue;
        bool touching = false;
        // A small gap still counts: with an offset of 0.01, a distance of 0.008 touches and 0.015
        // doesn't.
        for (int k = 0; k < m->getNumContacts() && !touching; ++k)
            touching = m->getContactPoint(k).getDistance() <= contactOffset_;
        if (!touching) continue;
        const TwinCopy* ball = ball0 ? c0 : c1;
        const TwinCopy* box = ball0 ? c1 : c0;
        taken.push_back({box->order, ball->order, const_cast<TwinCopy*>(ball)});
    }
    // Manifold order is not creation order. Pairs (box 3, ball 9), (5, 2), (3, 4) become (3, 4),
    // (3, 9), (5, 2).
    std::sort(taken.begin(), taken.end(), [](const Taken& a, const Taken& b) {
        return std::tie(a.box, a.ball) < std::tie(b.box, b.ball);
    });
    for (const Taken& t : taken)
        if (t.copy->inWorld) Remove(*t.copy);  // a ball on both boxes goes once
}

// What the game does when a ball's body goes: what lay on it wakes, then it leaves the world.
void RawTwin::Remove(TwinCopy& ball) {
    btCollisionObject* o = ball.object.get();
    // Wakes sleeping dynamic bodies found near the ball. A body left asleep would hang in the air,
    // since Bullet doesn't move sleeping bodies.
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (other != self && !other->isStaticOrKinematicObject() && !other->isActive())
                other->activate(true);
            return true;
        }
    } waker;
    waker.self = o;
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    // The margin also reaches bodies resting across a small gap. The test is on bounds, so
    // neighbours beside the ball wake too.
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase_->aabbTest(lo - pad, hi + pad, waker);
    if (auto* body = btRigidBody::upcast(o))
        world_->removeRigidBody(body);
    else
        world_->removeCollisionObject(o);
    // The record stays in objects_, so objectCount() still includes a caught ball.
    ball.inWorld = false;
    ++caught_;
}

}  // namespace bench
