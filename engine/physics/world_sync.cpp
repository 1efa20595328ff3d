// Poses: transforms moved by scripts go into the world before each step and query; dynamic
// bodies write their transforms after each step.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_records.h"

namespace engine {
using namespace physics_detail;

// A call made while a sync is already running returns at once, so the record lists are never
// walked by two syncs nested in each other. The order matters: detection only sets flags, the
// first structure pass works on them, and poses are then applied to bodies that are in the world.
void PhysicsWorld::SyncTransforms() {
    if (inSync_) return;
    inSync_ = true;
    DetectChanges();
    ApplyStructure();
    ApplyPoses();
    ApplyStructure();  // a body whose scale changed was marked for a rebuild
    inSync_ = false;
    FreeGraveyard();
}

// Compares every body and collider with what the world last saw. Only records are visited,
// never the rest of the scene.
void PhysicsWorld::DetectChanges() {
    // Bodies usually share a parent (a level's balls): its chain is hashed once per pass.
    const Transform* lastParent = nullptr;
    uint64_t lastParentSig = 0;
    auto parentSig = [&](const Transform* p) {
        if (!p || p != lastParent) {
            lastParent = p;
            lastParentSig = ChainSignature(p);
        }
        return lastParentSig;
    };
    for (auto& bp : bodies_) {
        BodyRec& b = *bp;
        if (b.needsBuild) {
            structureDirty_ = true;
            continue;
        }
        if (!b.inWorld) continue;
        Transform* t = b.transform.Get();
        if (!t) continue;
        const int layer = t->gameObject()->layer();
        if (layer != b.layer) {
            b.layer = layer;
            RefreshFilter(b.body.get(), layer);
        }
        if (t->version() == b.ownVersion && parentSig(t->parent()) == b.parentSig) continue;
        b.needsPose = true;
    }
    for (auto& cp : colliders_) {
        ColliderRec& c = *cp;
        if (c.needsResolve) {
            structureDirty_ = true;
            continue;
        }
        Transform* t = c.transform.Get();
        if (!t) continue;
        const int layer = t->gameObject()->layer();
        if (c.body) {
            Transform* bt = c.body->transform.Get();
            if (t == bt) {
                c.layer = layer;
                continue;  // on the body's own object: the body covers it
            }
            bool under = false;
            const uint64_t sig = ChainSignature(t, bt, &under);
            if (!under || sig != c.sig) {
                c.needsResolve = true;
                structureDirty_ = true;
            }
            if (layer != c.layer) {
                c.layer = layer;
                if (c.objectInWorld) RefreshFilter(c.object.get(), layer);
            }
            continue;
        }
        if (ChainSignature(t) != c.sig) {
            // Moved, re-parented (maybe under a body now) or rescaled.
            c.needsResolve = true;
            c.needsPose = true;
            structureDirty_ = true;
        }
        if (layer != c.layer) {
            c.layer = layer;
            if (c.objectInWorld) RefreshFilter(c.object.get(), layer);
        }
    }
    for (auto& j : joints_)
        if (j->joint && !(j->joint->connectedBody.Id() == j->connectedId)) {
            j->needsBuild = true;
            structureDirty_ = true;
        }
}

void PhysicsWorld::ApplyPoses() {
    for (auto& bp : bodies_) {
        BodyRec& b = *bp;
        if (!b.inWorld) continue;
        btRigidBody* body = b.body.get();
        if (b.needsPose) {
            b.needsPose = false;
            Transform* t = b.transform.Get();
            if (!t) continue;
            // The shapes were built for the old scale, so moving the body is not enough. The pose
            // step is skipped and the structure pass that follows in SyncTransforms picks the body
            // up.
            if (!SameScale(t->lossyScale(), b.scale)) {
                b.needsBuild = true;
                structureDirty_ = true;
                continue;
            }
            // Teleport: no velocity from the jump; a dynamic body keeps the one it had.
            const btTransform w = ToBt(t->position(), t->rotation()) * b.com;
            // Bullet's frame is the transform's pose times com. The interpolation transform is set
            // to the same value because Bullet measures kinematic motion from it, and a stale one
            // would turn the jump into a velocity.
            body->setWorldTransform(w);
            body->setInterpolationWorldTransform(w);
            if (!b.kinematic) body->activate(true);
            bt_->world->updateSingleAabb(body);
            MoveTriggerObjects(b);
            // Storing the version and parent signature here keeps the next DetectChanges from
            // reporting the same move again.
            RecordPose(b);
        }
        // The target stays set until WriteBack consumes it, so several syncs before one step just
        // apply the same pose again. The interpolation transform is left alone here, unlike in the
        // teleport above.
        if (b.kinematic && b.hasMoveTarget) {
            // Only the target: Bullet derives the kinematic velocity from the motion.
            body->setWorldTransform(b.moveTarget);
            bt_->world->updateSingleAabb(body);
            MoveTriggerObjects(b);
        }
    }
}

void PhysicsWorld::RecordPose(BodyRec& b) {
    Transform* t = b.transform.Get();
    if (!t) return;
    b.scale = t->lossyScale();
    b.ownVersion = t->version();
    Transform* p = t->parent();
    const uint64_t ps = ChainSignature(p);
    // Depth, nesting and the cached inverses describe the ancestors only, so an unchanged parent
    // signature means the walk below can be skipped.
    if (ps == b.parentSig) return;
    b.parentSig = ps;
    int depth = 0;
    bool nested = false;
    for (Transform* q = p; q; q = q->parent()) {
        ++depth;
        // An ancestor counts only if its Rigidbody is registered, that is, has a record. One such
        // ancestor is enough, but the walk goes on to the root to finish the depth: a body under
        // two plain parents gets depth 2 and nested false.
        if (!nested)
            if (Rigidbody* r = q->gameObject()->GetComponent<Rigidbody>(); r && r->rec_.value)
                nested = true;
    }
    if (depth != b.depth) writeOrderDirty_ = true;
    b.hasParent = p != nullptr;
    b.depth = depth;
    b.nested = nested;
    // Cached so that WriteBack can convert a non-nested body to local space without touching its
    // parent.
    if (p) {
        b.parentInv = p->worldToLocalMatrix();
        b.parentRotInv = glm::inverse(p->rotation());
    }
}

// Bodies of equal depth keep their order in bodies_; depths 2, 0, 1, 0 are written as 0, 0, 1, 2.
// The list holds raw pointers into bodies_, so it has to be rebuilt whenever that list changes.
void PhysicsWorld::SortWriteOrder() {
    writeOrderDirty_ = false;
    writeOrder_.clear();
    for (auto& b : bodies_) writeOrder_.push_back(b.get());
    // Parents before children, so a nested body writes against its parent's new pose.
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const BodyRec* a, const BodyRec* b) { return a->depth < b->depth; });
}

void PhysicsWorld::WriteBack() {
    if (writeOrderDirty_) SortWriteOrder();
    for (BodyRec* b : writeOrder_) {
        if (!b->inWorld) continue;
        btRigidBody* body = b->body.get();
        btTransform w;
        // A kinematic body moves only by request: without a target its transform is left alone,
        // and a target is used up by one write.
        if (b->kinematic) {
            if (!b->hasMoveTarget) continue;
            b->hasMoveTarget = false;
            w = b->moveTarget;
        } else {
            // A sleeping body has not been moved by the solver, so its transform and ownVersion
            // stay as they are.
            if (!body->isActive()) continue;
            w = body->getWorldTransform();
            const btVector3 af = body->getAngularFactor();
            // Removes spin about locked axes: a factor of (0, 1, 0) turns an angular velocity of
            // (2, 3, 4) into (0, 3, 0).
            if (af.x() == 0 || af.y() == 0 || af.z() == 0)
                body->setAngularVelocity(body->getAngularVelocity() * af);
        }
        Transform* t = b->transform.Get();
        if (!t) continue;
        // Undoes the centre offset: w is pose * com, so multiplying by comInv gives back the
        // transform's own pose.
        const btTransform pose = b->comIsIdentity ? w : w * b->comInv;
        const btQuaternion q = pose.getRotation();
        if (!Finite(ToGlm(pose.getOrigin())) || !Finite(ToGlm(q)) ||
            !std::isfinite(body->getLinearVelocity().length2())) {
            // Put it back where its transform is and stop it, so the world keeps stepping.
            if (!b->warnedNaN)
                Log::Warn(
                    "rigidbody '{}': its simulated pose became invalid; reset to its transform",
                    t->gameObject()->name());
            b->warnedNaN = true;
            const btTransform back = ToBt(t->position(), t->rotation()) * b->com;
            body->setWorldTransform(back);
            body->setInterpolationWorldTransform(back);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->clearForces();
            continue;
        }
        Vec3 pos = ToGlm(pose.getOrigin());
        Quat rot = ToGlm(q);
        if (b->hasParent) {
            // The parent body may have been written earlier in this same loop, so the cached
            // inverses are out of date and are taken again. The signature is refreshed too, or the
            // next DetectChanges would take the parent's simulated motion for a script move and
            // teleport this body.
            if (b->nested) {
                Transform* p = t->parent();
                b->parentInv = p->worldToLocalMatrix();
                b->parentRotInv = glm::inverse(p->rotation());
                b->parentSig = ChainSignature(p);
            }
            pos = Vec3(b->parentInv * glm::vec4(pos, 1.0f));
            rot = b->parentRotInv * rot;
        }
        t->SetLocalPosition(pos);
        t->SetLocalRotation(rot);
        // Read after both setters, so that neither of these writes looks like a script's change.
        b->ownVersion = t->version();
        // Triggers are Bullet objects of their own and do not follow the body unless they are
        // moved.
        if (!b->triggers.empty()) MoveTriggerObjects(*b);
    }
}

// Either pointer may be null, which keeps that half of the pose. The target is stored in Bullet's
// frame, ready for ApplyPoses.
void PhysicsWorld::SetMoveTarget(Rigidbody* rb, const Vec3* p, const Quat* q) {
    BodyRec* b = rb->rec_.value;
    Transform* t = rb->transform();
    if (!t) return;
    if (!b || !b->body || !b->kinematic) {
        // Dynamic (or not in the world yet): a teleport through the transform.
        if (p) t->SetPosition(*p);
        if (q) t->SetRotation(*q);
        return;
    }
    // Starting from a pending target lets calls add up: a position call followed by a rotation
    // call before the next step yields one target with both. The edit is done in transform space,
    // so a rotation turns about the transform's origin and not the centre of mass.
    btTransform cur =
        b->hasMoveTarget ? b->moveTarget * b->comInv : ToBt(t->position(), t->rotation());
    if (p) cur.setOrigin(ToBt(*p));
    if (q) cur.setRotation(ToBt(glm::normalize(*q)));
    b->moveTarget = cur * b->com;
    b->hasMoveTarget = true;
}

}  // namespace engine
