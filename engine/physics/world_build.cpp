// Structure: which body each collider belongs to, and the Bullet objects built from that.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_builder.h"
#include "engine/physics/world_records.h"

namespace engine {
using namespace physics_detail;

namespace {

// The collider's frame in world space: its centre (scaled) and its object's rotation.
btTransform ColliderPose(Transform* t, const ColliderGeometry& g) {
    // Scale is not part of the result, because a Bullet transform is meant to hold only rotation
    // and position; BuildShape puts the scale into the shape itself.
    return ToBt(t->TransformPoint(g.center), t->rotation());
}

// Per-second Bullet damping that gives the per-step factor 1 / (1 + drag * dt).
btScalar Damping(float drag, float dt) {
    // Written as negated comparisons so that NaN also ends up here, and so that dt cannot be zero
    // in the division below.
    if (!(drag > 0.0f) || !(dt > 0.0f)) return 0;
    // Bullet multiplies velocity by (1 - d)^dt on each step, so d is chosen to make that equal
    // perStep. With drag 1 and dt 0.02, perStep is 0.980, its 50th power is about 0.371 and d is
    // about 0.629; 0.371^0.02 then gives 0.980 back.
    double perStep = 1.0 / (1.0 + double(drag) * dt);
    double d = 1.0 - std::pow(perStep, 1.0 / dt);
    return btScalar(std::clamp(d, 0.0, 1.0));
}

// Bullet scales velocity changes by this factor per axis, so 0 locks an axis and 1 leaves it free.
btVector3 LinearFactor(int flags) {
    return btVector3(flags & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                     flags & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                     flags & RigidbodyConstraints::FreezePositionZ ? 0 : 1);
}
btVector3 AngularFactor(int flags) {
    return btVector3(flags & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                     flags & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                     flags & RigidbodyConstraints::FreezeRotationZ ? 0 : 1);
}

// Builds the collider's Bullet shape again when its geometry, world scale or concavity changed
// (the old one is retired: a compound may still point at it). Returns whether it did.
bool UpdateShape(BulletParts& bt, ColliderRec& c, const ColliderGeometry& g, Vec3 scale,
                 bool allowConcave) {
    // A null shape never counts as up to date, so a collider whose geometry made no shape is tried
    // again on each call.
    if (!c.needsShape && c.shape && SameScale(scale, c.scale) && c.allowConcave == allowConcave)
        return false;
    // The record lets go of the old shape and mesh here, but they must outlive the objects that
    // still use them; ApplyStructure empties the retired lists at the end of its pass.
    bt.Retire(c.shape);
    bt.Retire(c.triangles);
    BuiltShape s = BuildShape(g, scale, allowConcave);
    c.shape = std::move(s.shape);  // null for an invalid mesh: logged where it was set
    c.triangles = std::move(s.triangles);
    c.volume = s.volume;
    c.inscribed = s.inscribed;
    c.scale = scale;
    c.allowConcave = allowConcave;
    c.needsShape = false;
    return true;
}

}  // namespace

// The group is a single bit: layer 3 gives 8. The shift is unsigned because layer 31 reaches the
// top bit, and clamping keeps the shift count within the width of an int.
PhysicsWorld::LayerFilter PhysicsWorld::FilterOf(int layer) const {
    return {int(1u << std::clamp(layer, 0, 31)), int(LayerCollisionMask(layer))};
}

// Brings the Bullet world in line with all pending changes in one pass. The order matters:
// ownership decides which bodies and static objects to build, and joints need their bodies already
// in the world.
void PhysicsWorld::ApplyStructure() {
    if (!structureDirty_) return;
    // Cleared before the work, so a request raised during the pass, as ReleaseJointsOf does, is
    // kept for the next call.
    structureDirty_ = false;
    // Owners first: moving a collider between bodies marks both for a rebuild.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->needsResolve) ResolveOwner(*colliders_[i]);
    for (auto& b : bodies_)
        if (b->needsBuild) BuildBody(*b);
    // Colliders with a body are skipped because BuildBody has already handled their shapes, both
    // solids and triggers.
    for (auto& c : colliders_)
        if (!c->body && (c->needsShape || c->needsPose)) BuildStatic(*c);
    // Last, because BuildBody releases the joints of each body it rebuilds and marks them to be
    // made again here.
    for (auto& j : joints_)
        if (j->needsBuild) BuildJoint(*j);
    // Only now is it right to free the retired shapes: the compounds and objects rebuilt above
    // have moved on to their new ones.
    bt_->retiredShapes.clear();
    bt_->retiredMeshes.clear();
}

// Finds the body a collider belongs to by walking from its own object up through the parents to
// the nearest Rigidbody that has a record. A Rigidbody without one is passed over, and reaching
// the root without a match leaves the collider static.
void PhysicsWorld::ResolveOwner(ColliderRec& c) {
    c.needsResolve = false;
    Collider* col = c.collider;
    GameObject* go = col ? col->gameObject() : nullptr;
    Transform* t = c.transform.Get();
    if (!go || !t) return;
    BodyRec* owner = nullptr;
    for (GameObject* g = go; g && !owner; g = g->parentObject())
        if (Rigidbody* rb = g->GetComponent<Rigidbody>()) owner = rb->rec_.value;
    const bool trigger = col->isTrigger();
    c.layer = go->layer();
    if (owner != c.body || trigger != c.trigger) {
        if (c.body) {
            // Erased from both lists, so it does not matter which one held it; erasing a missing
            // entry does nothing.
            std::erase(c.body->solids, &c);
            std::erase(c.body->triggers, &c);
            c.body->needsBuild = true;
        }
        RemoveObject(c);
        // Must be set before Attach, which picks the solid or trigger list by this flag.
        c.trigger = trigger;
        // Besides forcing a new shape, this makes ApplyStructure pick the collider up for
        // BuildStatic when it no longer has a body.
        c.needsShape = true;
        Attach(c, owner);
    } else if (owner) {
        owner->needsBuild = true;  // moved or reshaped inside its body
    }
    c.sig = owner ? ChainSignature(t, owner->transform.Get()) : ChainSignature(t);
}

// Keeps each list sorted by serial, whatever order colliders arrive in: adding serial 5 to 2 and 7
// puts it before 7. BuildBody relies on this for a stable piece order, and the first piece sets
// the body's friction and bounciness.
void PhysicsWorld::Attach(ColliderRec& c, BodyRec* b) {
    c.body = b;
    if (!b) return;
    auto& list = c.trigger ? b->triggers : b->solids;
    auto at = std::lower_bound(
        list.begin(), list.end(), &c,
        [](const ColliderRec* x, const ColliderRec* y) { return x->serial < y->serial; });
    list.insert(at, &c);
    b->needsBuild = true;
}

// Can be called when there is no object. The world holds a raw pointer, so the object has to leave
// it before being freed.
void PhysicsWorld::RemoveObject(ColliderRec& c) {
    if (c.object && c.objectInWorld) {
        // Done while the object is still in place: a sleeping body is not simulated and would
        // otherwise stay hanging where its support used to be.
        WakeAround(c.object.get());
        bt_->world->removeCollisionObject(c.object.get());
    }
    c.objectInWorld = false;
    c.object.reset();
}

// Has two paths: a new shape or a missing object means a full rebuild, while a change of pose
// alone moves the existing object.
void PhysicsWorld::BuildStatic(ColliderRec& c) {
    Transform* t = c.transform.Get();
    Collider* col = c.collider;
    if (!t || !col) return;
    const ColliderGeometry g = col->geometry();
    // Concave triggers cannot tell inside from outside: they use the hull.
    if (UpdateShape(*bt_, c, g, t->lossyScale(), !c.trigger) || !c.object) {
        RemoveObject(c);
        // The new object is created at the current pose, which also settles any pending move.
        c.needsPose = false;
        c.material = col->material();
        // With no shape there is nothing to collide with, so the collider has no object until it
        // is marked again.
        if (!c.shape) return;
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setWorldTransform(ColliderPose(t, g));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // Overlaps are still detected, but they push nothing.
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        c.object->setFriction(c.material.friction);
        c.object->setRestitution(c.material.bounciness);
        // The tag tells what kind of record the user pointer leads to: a ColliderRec here, a
        // BodyRec for objects tagged kBodyTag.
        c.object->setUserIndex(kObjectTag);
        Unmark(c.object.get());
        c.object->setUserPointer(&c);
        const LayerFilter f = FilterOf(c.layer);
        bt_->world->addCollisionObject(c.object.get(), f.group, f.mask);
        // Bullet skips a pair when neither object is active, so an inactive static object costs no
        // contact work against sleeping bodies.
        c.object->setActivationState(ISLAND_SLEEPING);
        c.objectInWorld = true;
        WakeAround(c.object.get());
        return;
    }
    if (c.needsPose) {
        c.needsPose = false;
        // Called at both ends of the move: first for bodies that rested on the old place, then for
        // those at the new one.
        WakeAround(c.object.get());
        c.object->setWorldTransform(ColliderPose(t, g));
        // Setting the transform does not touch the broadphase, so the box has to be refreshed
        // before pairs can be found at the new place.
        bt_->world->updateSingleAabb(c.object.get());
        WakeAround(c.object.get());
    }
}

// Rebuilds a body's shape, mass, centre of mass and filters from its components. The btRigidBody
// is taken out of the world for this and put back, keeping its address and its velocity.
void PhysicsWorld::BuildBody(BodyRec& b) {
    b.needsBuild = false;
    b.needsPose = false;
    Rigidbody* rb = b.rb;
    Transform* t = b.transform.Get();
    if (!rb || !t) return;
    GameObject* go = rb->gameObject();
    // Hinge frames are stored relative to the centre of mass, which this rebuild may shift, so the
    // joints have to be made again afterwards.
    ReleaseJointsOf(b);
    const btTransform pose = ToBt(t->position(), t->rotation());
    const btTransform poseInv = pose.inverse();
    const bool dynamic = !rb->isKinematic();

    // The component's stored velocities only serve a body being created; an existing Bullet body
    // holds the current ones.
    btVector3 lin = ToBt(rb->velocity_), ang = ToBt(rb->angularVelocity_);
    if (b.body) {
        lin = b.body->getLinearVelocity();
        ang = b.body->getAngularVelocity();
    }
    if (b.inWorld) {
        bt_->world->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    for (ColliderRec* c : b.triggers) RemoveObject(*c);

    // Pieces of the compound, in serial order, placed relative to the body's transform.
    b.children.clear();
    float totalVolume = 0.0f;
    // Stays infinite when there are no pieces, which turns continuous detection off further down.
    float minInscribed = INFINITY;
    for (ColliderRec* c : b.solids) {
        Transform* ct = c->transform.Get();
        Collider* col = c->collider;
        if (!ct || !col) continue;
        const ColliderGeometry g = col->geometry();
        // Only a body that is not dynamic may keep a concave mesh. UpdateShape stands first in the
        // condition so that it runs for every piece; the rest only decides on a warning, given
        // once per collider.
        if (UpdateShape(*bt_, *c, g, ct->lossyScale(), !dynamic) && dynamic &&
            g.kind == ColliderGeometry::Kind::TriangleMesh && !c->warnedHull) {
            c->warnedHull = true;
            Log::Warn("mesh collider '{}': a non-convex mesh on a moving body uses its convex hull",
                      NameOf(col));
        }
        c->material = col->material();
        // World pose into body space: with an unrotated body at x = 10 and a collider at x = 12,
        // the local x is 2.
        c->local = poseInv * ColliderPose(ct, g);
        c->sig = ChainSignature(ct, t);
        if (!c->shape) continue;
        b.children.push_back(c);
        totalVolume += c->volume;
        minInscribed = std::min(minInscribed, c->inscribed);
    }

    const size_t n = b.children.size();
    const btScalar mass = dynamic ? btScalar(rb->mass()) : btScalar(0);
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = nullptr;
    // The body still points at the old compound, so it is kept alive until the new shape has been
    // set.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    // A single piece needs no compound: its shape is used directly, and the body's mass frame
    // becomes the piece's own frame. b.com always maps the mass frame into the object's space.
    if (n == 1) {
        shape = b.children[0]->shape.get();
        b.com = b.children[0]->local;
        if (dynamic) shape->calculateLocalInertia(mass, inertia);
    } else {
        // Reached with no pieces or with two and more. An empty compound still gives Bullet the
        // shape it requires.
        b.compound = std::make_unique<btCompoundShape>(true, int(n));
        for (ColliderRec* c : b.children) b.compound->addChildShape(c->local, c->shape.get());
        b.com.setIdentity();
        if (n >= 2 && dynamic) {
            // Centre of mass at the volume-weighted centroid, axes along the principal axes.
            std::vector<btScalar> masses(n);
            for (size_t i = 0; i < n; ++i)
                masses[i] = totalVolume > 1e-12f ? mass * b.children[i]->volume / totalVolume
                                                 : mass / btScalar(n);
            btTransform principal;
            b.compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
            // Bullet takes a shape's origin as the centre of mass, so the children are shifted by
            // the inverse of the principal frame. Each update skips the bounding box, which is
            // recalculated once after the loop.
            const btTransform principalInv = principal.inverse();
            for (size_t i = 0; i < n; ++i)
                b.compound->updateChildTransform(int(i), principalInv * b.children[i]->local,
                                                 false);
            b.compound->recalculateLocalAabb();
            b.com = principal;
        } else if (dynamic) {
            // No collider: a body still needs some inertia (that of a sphere of radius 0.5).
            inertia = btVector3(1, 1, 1) * (mass * btScalar(0.1));
        }
        shape = b.compound.get();
    }
    b.comInv = b.com.inverse();
    b.comIsIdentity = b.com.getOrigin().isZero() && b.com.getBasis() == btMatrix3x3::getIdentity();
    b.kinematic = !dynamic;

    // An existing btRigidBody is reused rather than replaced, so pointers to it stay valid across
    // rebuilds.
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    oldCompound.reset();
    // Bullet positions a body by its centre of mass, so the object's pose is combined with the
    // mass frame.
    b.body->setCenterOfMassTransform(pose * b.com);
    b.body->setUserIndex(kBodyTag);
    Unmark(b.body.get());
    b.body->setUserPointer(&b);
    // Has to come before addRigidBody, which reads the kinematic and gravity flags when it decides
    // whether to give the body the world's gravity.
    ApplyBodyProps(b);
    // Continuous detection: sweep a sphere that fits inside the smallest piece.
    if (dynamic && rb->collisionDetectionMode() == CollisionDetectionMode::Continuous &&
        std::isfinite(minInscribed) && minInscribed > 0) {
        // With an inscribed radius of 0.5, a step that moves the body more than 0.5 is swept with
        // a sphere of radius 0.45. A threshold of 0 switches the sweep off.
        b.body->setCcdMotionThreshold(minInscribed);
        b.body->setCcdSweptSphereRadius(minInscribed * btScalar(0.9));
    } else {
        b.body->setCcdMotionThreshold(0);
        b.body->setCcdSweptSphereRadius(0);
    }
    b.layer = go ? go->layer() : 0;
    const LayerFilter f = FilterOf(b.layer);
    bt_->world->addRigidBody(b.body.get(), f.group, f.mask);
    b.inWorld = true;
    if (!dynamic) {
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        if (!rb->useGravity()) b.body->setGravity(btVector3(0, 0, 0));
        // Restores the velocity saved at the top, minus the frozen axes.
        b.body->setLinearVelocity(lin * b.body->getLinearFactor());
        b.body->setAngularVelocity(ang * b.body->getAngularFactor());
        b.body->activate(true);
    }
    b.generation = nextSerial_++;  // unique per build, also across re-enables
    // Needs the body's final pose and comInv, so it cannot run earlier.
    BuildTriggerObjects(b);
    RecordPose(b);
    writeOrderDirty_ = true;
}

// Copies the Rigidbody's settings to the Bullet body, leaving shape and mass alone. It changes
// single flag bits, so the other flags are kept.
void PhysicsWorld::ApplyBodyProps(BodyRec& b) {
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    if (!rb || !body) return;
    const bool kinematic = rb->isKinematic();
    int flags = body->getCollisionFlags();
    flags = kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                      : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    int rflags = body->getFlags();
    rflags =
        rb->useGravity() ? rflags & ~BT_DISABLE_WORLD_GRAVITY : rflags | BT_DISABLE_WORLD_GRAVITY;
    body->setFlags(rflags);
    if (!kinematic)
        body->setGravity(rb->useGravity() ? ToBt(settings_.gravity) : btVector3(0, 0, 0));
    // Damping converts drag for one particular step length, so it uses the last step's length, or
    // the fixed one before there has been a step.
    const float dt = lastDt_ > 0 ? lastDt_ : Time::fixedDeltaTime();
    body->setDamping(Damping(rb->drag(), dt), Damping(rb->angularDrag(), dt));
    const btVector3 lf = LinearFactor(rb->constraints()), af = AngularFactor(rb->constraints());
    body->setLinearFactor(lf);
    body->setAngularFactor(af);
    // The factors only limit later changes; speed already present on a frozen axis has to be
    // removed here.
    body->setLinearVelocity(body->getLinearVelocity() * lf);
    body->setAngularVelocity(body->getAngularVelocity() * af);
    body->setSleepingThresholds(settings_.sleepLinearVelocity, settings_.sleepAngularVelocity);
    // A Bullet body has one friction and one restitution for its whole compound, so the piece with
    // the lowest serial supplies both.
    if (!b.children.empty()) {
        body->setFriction(b.children[0]->material.friction);
        body->setRestitution(b.children[0]->material.bounciness);
    }
    b.maxDepenetration = rb->maxDepenetrationVelocity();
}

// Gives each trigger of a body its own collision object, outside the compound, so triggers add no
// mass and cause no contacts.
void PhysicsWorld::BuildTriggerObjects(BodyRec& b) {
    Transform* t = b.transform.Get();
    if (!t) return;
    const btTransform poseInv = ToBt(t->position(), t->rotation()).inverse();
    for (ColliderRec* c : b.triggers) {
        RemoveObject(*c);
        Transform* ct = c->transform.Get();
        Collider* col = c->collider;
        if (!ct || !col) continue;
        const ColliderGeometry g = col->geometry();
        // Concavity is refused even on a kinematic body, since a trigger needs a shape with an
        // inside.
        UpdateShape(*bt_, *c, g, ct->lossyScale(), false);
        c->material = col->material();
        c->local = poseInv * ColliderPose(ct, g);
        c->sig = ChainSignature(ct, t);
        c->layer = ct->gameObject()->layer();
        if (!c->shape) continue;
        c->object = std::make_unique<btCollisionObject>();
        c->object->setCollisionShape(c->shape.get());
        c->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c->object->setUserIndex(kObjectTag);
        Unmark(c->object.get());
        c->object->setUserPointer(c);
        // comInv undoes the mass offset: for an unrotated body at x = 10 with its mass centre at
        // 11 and a trigger at local 2, this gives 11 - 1 + 2 = 12.
        c->object->setWorldTransform(b.body->getWorldTransform() * b.comInv * c->local);
        const LayerFilter f = FilterOf(c->layer);
        bt_->world->addCollisionObject(c->object.get(), f.group, f.mask);
        // Stays active so that overlaps with sleeping bodies are still tested.
        c->object->forceActivationState(DISABLE_DEACTIVATION);
        c->objectInWorld = true;
    }
}

// Carries the triggers along with the simulated body using the stored local pose, so nothing is
// read from the transform hierarchy. A change inside the hierarchy needs a rebuild to show up
// here.
void PhysicsWorld::MoveTriggerObjects(BodyRec& b) {
    for (ColliderRec* c : b.triggers) {
        if (!c->objectInWorld) continue;
        c->object->setWorldTransform(b.body->getWorldTransform() * b.comInv * c->local);
        bt_->world->updateSingleAabb(c->object.get());
    }
}

void PhysicsWorld::RemoveBody(BodyRec& b) {
    ReleaseJointsOf(b);
    for (auto& j : joints_) {
        // ReleaseJointsOf only handles joints with a live constraint, so the pointers are cleared
        // here for every joint.
        if (j->a == &b) j->a = nullptr;
        if (j->b == &b) j->b = nullptr;
    }
    for (ColliderRec* c : b.triggers) RemoveObject(*c);
    for (ColliderRec* c : b.solids) {
        // The colliders outlive the body and are marked to look for a new owner.
        c->body = nullptr;
        c->needsResolve = true;
        // If no new owner is found, ResolveOwner sees no change, and it is this flag that sends
        // the collider to BuildStatic.
        c->needsShape = true;
    }
    for (ColliderRec* c : b.triggers) {
        c->body = nullptr;
        c->needsResolve = true;
        c->needsShape = true;
    }
    // The old compound's pieces are rebuilt as static objects or for another body; keep their
    // shapes alive until then.
    for (ColliderRec* c : b.solids) {
        bt_->Retire(c->shape);
        bt_->Retire(c->triangles);
    }
    b.solids.clear();
    b.triggers.clear();
    b.children.clear();
    if (b.body) {
        // Listeners run while the body still exists, so they can drop whatever they keep about it.
        for (auto& l : bodyListeners_)
            if (l.fn) l.fn(b.body.get());
        if (b.inWorld) {
            WakeAround(b.body.get());
            bt_->world->removeRigidBody(b.body.get());
        }
    }
    b.inWorld = false;
    // The body goes before the compound it points at.
    b.body.reset();
    b.compound.reset();
}

// ---- joints -------------------------------------------------------------------------------

void PhysicsWorld::ReleaseJoint(JointRec& j) {
    if (!j.constraint) return;
    // Saves the angle relative to the joint's first pose before the constraint is lost; BuildJoint
    // uses it to carry on counting.
    if (j.angleKnown) j.lastAngle = float(j.constraint->getHingeAngle()) - j.angle0;
    bt_->world->removeConstraint(j.constraint.get());
    j.constraint.reset();
}

// Matches joints by the bodies recorded when they were last built; a joint without a constraint
// has nothing to release.
void PhysicsWorld::ReleaseJointsOf(BodyRec& b) {
    for (auto& j : joints_)
        if (j->constraint && (j->a == &b || j->b == &b)) {
            ReleaseJoint(*j);
            j->needsBuild = true;
            structureDirty_ = true;
        }
}

// Makes the hinge from the current poses, or leaves the joint without a constraint when a body it
// needs is not in the world. Each failure path warns once, until a successful build resets the
// flag.
void PhysicsWorld::BuildJoint(JointRec& j) {
    j.needsBuild = false;
    ReleaseJoint(j);
    HingeJoint* hj = j.joint;
    GameObject* go = hj ? hj->gameObject() : nullptr;
    if (!go) return;
    Rigidbody* rbA = go->GetComponent<Rigidbody>();
    BodyRec* a = rbA ? rbA->rec_.value : nullptr;
    const ObjectId connected = hj->connectedBody.Id();
    j.connectedId = connected;
    if (!a || !a->inWorld) {
        if (!j.warned)
            Log::Warn("hinge joint '{}': needs an enabled Rigidbody on its object; the joint waits",
                      go->name());
        j.warned = true;
        return;
    }
    BodyRec* b = nullptr;
    // A null id means the joint is fixed to the world. An id whose body cannot be found is a
    // different case and must not turn into a world joint.
    if (!connected.IsNull()) {
        Rigidbody* rbB = hj->connectedBody.Get();
        b = rbB ? rbB->rec_.value : nullptr;
        if (!b || !b->inWorld || b == a) {
            if (!j.warned) {
                if (j.wasActive)
                    Log::Warn(
                        "hinge joint '{}': its connected body was destroyed or disabled; the joint "
                        "is released",
                        go->name());
                else if (b == a)
                    Log::Warn("hinge joint '{}': connected to its own body; refused", go->name());
                else
                    Log::Warn(
                        "hinge joint '{}': the connected body is destroyed or disabled; refused",
                        go->name());
            }
            j.warned = true;
            j.a = j.b = nullptr;
            return;
        }
    }
    Transform* ta = go->transform();
    // Bullet expects pivots and axes in the mass frame, not in the object's own space.
    const btTransform frameA = a->body->getCenterOfMassTransform();
    const Vec3 worldPivot = ta->TransformPoint(hj->anchor());
    const Vec3 worldAxis = glm::normalize(ta->TransformDirection(hj->axis()));
    const btVector3 pivotInA = frameA.inverse() * ToBt(worldPivot);
    // An axis is a direction, so only rotation applies; for a rotation matrix the transpose is the
    // inverse.
    const btVector3 axisInA = frameA.getBasis().transpose() * ToBt(worldAxis);
    // The connected anchor comes from the pose when the joint is first made and again whenever
    // it is connected to another body or to the world; rebuilds in between keep it, so a joint
    // that drifted is pulled back rather than re-anchored where it drifted to.
    const bool deriveAnchor = hj->autoConfigureConnectedAnchor() &&
                              (!j.connectedAnchorSet || !(j.anchorFor == connected));
    btVector3 pivotInB, axisInB;
    btRigidBody* bodyB = nullptr;
    if (b) {
        Transform* tb = b->transform.Get();
        // Kept in the connected object's space, so the line below can turn it back into a world
        // point at any later pose. Without a connected body the anchor is a world position.
        if (deriveAnchor) hj->connectedAnchor_ = tb->InverseTransformPoint(worldPivot);
        const btTransform frameB = b->body->getCenterOfMassTransform();
        pivotInB = frameB.inverse() * ToBt(tb->TransformPoint(hj->connectedAnchor()));
        axisInB = frameB.getBasis().transpose() * ToBt(worldAxis);
        bodyB = b->body.get();
    } else {
        if (deriveAnchor) hj->connectedAnchor_ = worldPivot;
        pivotInB = ToBt(hj->connectedAnchor());
        axisInB = ToBt(worldAxis);
        // Bullet's shared massless body sits at the world origin, so world coordinates serve
        // directly as its local ones.
        bodyB = &btTypedConstraint::getFixedBody();
    }
    j.connectedAnchorSet = true;
    j.anchorFor = connected;
    j.constraint = std::make_unique<btHingeConstraint>(*a->body, *bodyB, pivotInA, pivotInB,
                                                       axisInA, axisInB, false);
    // Angles count from the pose the joint was first made in.
    const float now = float(j.constraint->getHingeAngle());
    if (!j.angleKnown) {
        j.angle0 = now;
        j.lastAngle = 0.0f;
        j.angleKnown = true;
    } else {
        // Picks the reference so that the reported angle does not jump: with a saved angle of 0.5
        // and a new reading of 0.1 it becomes -0.4, and 0.1 - (-0.4) is 0.5 again.
        j.angle0 = now - j.lastAngle;
    }
    if (hj->useLimits()) {
        // Limits are in degrees from the first pose, and swapped ends are put in order. With
        // angle0 at 0.1, limits of -30 and 90 become about -0.42 and 1.67 radians.
        JointLimits l = hj->limits();
        j.constraint->setLimit(j.angle0 + glm::radians(std::min(l.min, l.max)),
                               j.angle0 + glm::radians(std::max(l.min, l.max)));
    }
    // Bullet's flag disables collision between the two linked bodies, hence the negation.
    bt_->world->addConstraint(j.constraint.get(), !hj->enableCollision());
    // A sleeping body would not respond to the new joint until something else woke it.
    a->body->activate(true);
    if (b && !b->kinematic) b->body->activate(true);
    // Recorded only after success; ReleaseJointsOf finds the joints of a body through these.
    j.a = a;
    j.b = b;
    j.wasActive = true;
    j.warned = false;
}

}  // namespace engine
