/*
 * Turns the contact points of Bullet's manifolds into Enter, Stay and Exit callbacks on scripts.
 * Gather collects the points some script may answer and sorts them into one entry per collider
 * pair; Dispatch then merges those entries with the pairs remembered from the previous Dispatch,
 * so Gather has to run first and its points must stay in place until Dispatch ends. Both lists are
 * ordered by the same key, which makes the comparison a single pass. Callbacks may remove
 * colliders at any moment, so pairs are marked dead at once and erased only when no dispatch is
 * running.
 */
#include "engine/physics/contact_events.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/script.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_records.h"

namespace engine::physics_detail {
namespace {

bool Alive(const ColliderRec* r) {
    return r && !r->removed && r->collider && r->collider->isActiveAndEnabled() &&
           !r->collider->IsDestroying();
}

void AddScripts(const GameObject* g, std::vector<Handle<Script>>& out) {
    if (!g) return;
    for (auto& c : g->components())
        if (auto* s = dynamic_cast<Script*>(c.get())) out.emplace_back(s);
}

// Whether the receiver cache is known current: nothing changed any component list and the
// collider kept its body since it was last compared.
bool CacheCurrent(const ColliderRec& r, uint64_t version) {
    return r.receivers.checkedAt == version && r.receivers.checkedBody == r.body;
}

// Refreshes the receiver cache when either object's component list changed, then tells whether
// one of the scripts answers contacts of this kind.
bool HasReceivers(ColliderRec& r, bool trigger, uint64_t version) {
    // The cache is compared by component count and last component Id of both objects. Only a
    // difference there rebuilds the script list and resets the silent flags; a mere version change
    // just renews the stamp.
    ReceiverCache& c = r.receivers;
    if (!CacheCurrent(r, version)) {
        GameObject* go = r.collider->gameObject();
        if (!go) return false;
        GameObject* bgo = r.body && r.body->rb ? r.body->rb->gameObject() : nullptr;
        // With the body on the collider's own object, its scripts would otherwise be listed, and
        // called, twice.
        if (bgo == go) bgo = nullptr;
        auto last = [](const GameObject* g) {
            return g && !g->components().empty() ? g->components().back()->Id() : ObjectId{};
        };
        uint32_t oc = uint32_t(go->components().size());
        uint32_t bc = bgo ? uint32_t(bgo->components().size()) : 0;
        ObjectId ol = last(go), bl = last(bgo);
        if (oc != c.objectCount || bc != c.bodyCount || !(ol == c.objectLast) ||
            !(bl == c.bodyLast)) {
            c.objectCount = oc;
            c.bodyCount = bc;
            c.objectLast = ol;
            c.bodyLast = bl;
            c.scripts.clear();
            AddScripts(go, c.scripts);
            AddScripts(bgo, c.scripts);
            c.silent[0] = c.silent[1] = false;
        }
        c.checkedAt = version;
        c.checkedBody = r.body;
    }
    // Index 0 stands for collisions and 1 for triggers. Once set, the flag answers without walking
    // the scripts until the list is rebuilt.
    if (c.silent[trigger]) return false;
    for (const Handle<Script>& h : c.scripts)
        if (const Script* s = h.Get(); s && s->AnswersContacts(trigger)) return true;
    c.silent[trigger] = true;
    return false;
}

// A collider with no body is static; static and kinematic colliders both count as not dynamic.
bool Dynamic(const ColliderRec* r) {
    return r->body && !r->body->kinematic;
}

Vec3 VelocityOf(const ColliderRec* r) {
    return r->body ? ToGlm(r->body->preVelocity) : Vec3(0.0f);
}

}  // namespace

ContactEvents::ContactEvents() = default;
ContactEvents::~ContactEvents() = default;

void ContactEvents::Gather(btDispatcher& dispatcher, const PhysicsSettings& settings) {
    raw_.clear();
    points_.clear();
    current_.clear();
    const btScalar offset = settings.contactOffset;
    const uint64_t version = Engine::Get().componentListVersion();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!IsOurs(o0) || !IsOurs(o1)) continue;
        // Neither side can have a receiver for the pair's kind (trigger objects, and only they,
        // carry no contact response): most of a ball pile, passed over without its points.
        const int kind = (o0->getCollisionFlags() | o1->getCollisionFlags()) &
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE
                             ? 2
                             : 1;
        // The pair is skipped only when both objects carry the bit for its kind. With kind 1,
        // marks 3 and 1 give 1 and skip it; marks 3 and 2 give 0, so its points are examined.
        if (SilentMarks(o0, version) & SilentMarks(o1, version) & kind) continue;
        ColliderRec* last0 = nullptr;
        ColliderRec* last1 = nullptr;
        bool lastOk = false;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const btScalar dist = p.getDistance();
            // Collision points count up to the contact offset even before the shapes touch. With
            // an offset of 0.01, a distance of 0.005 is kept for a collision but dropped below for
            // a trigger.
            if (dist > offset) continue;
            ColliderRec* c0 = RecordOf(o0, p.m_index0);
            ColliderRec* c1 = RecordOf(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1 || c0->removed || c1->removed) continue;
            const bool trigger = c0->trigger || c1->trigger;
            // A trigger counts only while the shapes overlap.
            if (trigger && dist > 0) continue;
            // Neighbouring points often belong to the same two colliders, so the verdict is reused
            // until either one changes. In a compound body each point can name a different piece.
            if (c0 != last0 || c1 != last1) {
                last0 = c0;
                last1 = c1;
                // A trigger pair needs a body on at least one side, kinematic or not; a collision
                // pair needs a non-kinematic one. A kinematic body against a static collider
                // therefore gives trigger events but no collision events.
                bool kindOk = trigger ? (c0->body || c1->body) : (Dynamic(c0) || Dynamic(c1));
                lastOk = false;
                if (kindOk) {
                    // Both sides are asked without short-circuiting, so a silent side can be
                    // marked even when the other one listens.
                    const bool heard0 = HasReceivers(*c0, trigger, version);
                    const bool heard1 = HasReceivers(*c1, trigger, version);
                    lastOk = heard0 || heard1;
                    // The mark speaks for the whole Bullet object, so it is set only when this
                    // collider is the object's sole record; another piece of a compound might
                    // still have a listener.
                    if (!heard0 && SoleRecordOf(o0) == c0)
                        MarkSilent(const_cast<btCollisionObject*>(o0), trigger, version);
                    if (!heard1 && SoleRecordOf(o1) == c1)
                        MarkSilent(const_cast<btCollisionObject*>(o1), trigger, version);
                }
            }
            if (!lastOk) continue;
            // The lower serial becomes `lo`, so a pair keeps its key whichever way round Bullet
            // reports it. For c0 = 7 and c1 = 3 the sides swap and the normal is negated, so the
            // stored normal points from `hi` to `lo` in either case.
            const bool swap = c1->serial < c0->serial;
            Raw r;
            r.lo = swap ? c1 : c0;
            r.hi = swap ? c0 : c1;
            r.key = Key{r.lo->serial, r.hi->serial, trigger};
            // Bullet's normal points from body 1 to body 0.
            Vec3 normal = ToGlm(p.m_normalWorldOnB);
            r.point.normal = swap ? -normal : normal;
            r.point.point =
                ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
            r.point.separation = float(dist);
            r.seq = uint32_t(raw_.size());
            raw_.push_back(r);
        }
    }
    // Ordered by pair, then by gathering order: stable without stable_sort's buffer.
    std::sort(raw_.begin(), raw_.end(), [](const Raw& a, const Raw& b) {
        if (a.key == b.key) return a.seq < b.seq;
        return a.key < b.key;
    });
    for (const Raw& r : raw_) {
        // Equal keys are adjacent after the sort, so a new key opens a new pair. Points of pairs
        // A, A, B give A first 0, count 2 and B first 2, count 1. The velocity is that of `hi`
        // relative to `lo`.
        if (current_.empty() || !(current_.back().key == r.key))
            current_.push_back(StepPair{r.key, r.lo, r.hi, uint32_t(points_.size()), 0,
                                        VelocityOf(r.hi) - VelocityOf(r.lo)});
        points_.push_back(r.point);
        ++current_.back().count;
    }
}

void ContactEvents::Dispatch() {
    // While the depth is raised, Compact does nothing, so a removal inside a callback cannot shift
    // the entries under the indices of this merge.
    ++dispatchDepth_;
    next_.clear();
    next_.reserve(tracked_.size() + current_.size());
    size_t i = 0, j = 0;
    while (i < tracked_.size() || j < current_.size()) {
        const bool haveT = i < tracked_.size(), haveC = j < current_.size();
        // With tracked pairs 1-2 and 1-3 and current pairs 1-3 and 2-4, this pass gives Exit for
        // 1-2, Stay for 1-3 and Enter for 2-4.
        if (haveT && (!haveC || tracked_[i].key < current_[j].key)) {
            // Vanished: Exit for each side that had entered and is still alive.
            Tracked& t = tracked_[i++];
            if (t.dead) continue;
            const bool lo = t.enteredLo, hi = t.enteredHi;
            // The state is cleared before any callback runs, so a removal made from inside one
            // finds the pair dead and sends no second Exit.
            t.enteredLo = t.enteredHi = false;
            t.dead = true;
            ColliderRec* a = t.lo;
            ColliderRec* b = t.hi;
            const Vec3 rel = t.relVel;
            const bool trig = t.key.trigger;
            if (lo && Alive(a) && !b->removed)
                Deliver(Kind::Exit, a, b, b->body ? b->body->rb : nullptr, trig, rel, nullptr, 0,
                        false);
            if (hi && Alive(b) && !a->removed)
                Deliver(Kind::Exit, b, a, a->body ? a->body->rb : nullptr, trig, -rel, nullptr, 0,
                        true);
            continue;
        }
        const StepPair& s = current_[j++];
        Tracked t;
        if (haveT && tracked_[i].key == s.key) {
            if (!tracked_[i].dead) t = tracked_[i];
            // OnColliderRemoved searches both lists; a pair live in both would get its Exit twice.
            tracked_[i].dead = true;  // the live copy moves to next_
            ++i;
        }
        t.key = s.key;
        t.lo = s.lo;
        t.hi = s.hi;
        t.dead = false;
        t.relVel = s.relVel;
        // The pair is stored before its callbacks run, so that a collider removed by one of them
        // is found in next_.
        next_.push_back(t);
        Present(next_.size() - 1, s);
    }
    tracked_.swap(next_);
    next_.clear();
    current_.clear();
    // Lowered before Compact, which would otherwise return without erasing the dead pairs.
    --dispatchDepth_;
    Compact();
}

// Enter or Stay for both sides of a touching pair, or Exit for a side whose partner died.
void ContactEvents::Present(size_t index, const StepPair& s) {
    const bool trig = s.key.trigger;
    for (int side = 0; side < 2; ++side) {
        Tracked& t = next_[index];
        if (t.dead) return;  // a removal during an earlier callback ended the pair
        ColliderRec* self = side == 0 ? t.lo : t.hi;
        ColliderRec* other = side == 0 ? t.hi : t.lo;
        bool& entered = side == 0 ? t.enteredLo : t.enteredHi;
        const Vec3 rel = side == 0 ? t.relVel : -t.relVel;
        // A side that is disabled or being destroyed gets no callback. Forgetting that it entered
        // means it starts with Enter if it is alive again while still touching.
        if (!Alive(self)) {
            entered = false;
            continue;
        }
        Rigidbody* otherBody = other->body ? other->body->rb : nullptr;
        if (!Alive(other)) {
            if (entered && !other->removed) {
                entered = false;
                Deliver(Kind::Exit, self, other, otherBody, trig, rel, nullptr, 0, side == 1);
            }
            continue;
        }
        Kind kind = entered ? Kind::Stay : Kind::Enter;
        // Set before delivering: if the callback removes the other collider, OnColliderRemoved
        // must see that this side entered and owes it an Exit.
        entered = true;
        Deliver(kind, self, other, otherBody, trig, rel, points_.data() + s.first, s.count,
                side == 1);
    }
}

// One Collision per nesting level, so a delivery started inside a callback does not overwrite the
// one still being read. They are held by pointer, so references stay valid when the list grows.
Collision& ContactEvents::Scratch() {
    while (int(scratch_.size()) <= callDepth_) scratch_.push_back(std::make_unique<Collision>());
    return *scratch_[size_t(callDepth_)];
}

void ContactEvents::Deliver(Kind kind, ColliderRec* self, ColliderRec* other, Rigidbody* otherBody,
                            bool trigger, Vec3 relVel, const ContactPoint* points, uint32_t count,
                            bool flip) {
    Collider* mine = self->collider;
    Collider* theirs = other->collider;
    if (!mine || !theirs) return;
    // A copy of the handles, so callbacks that destroy or add components cannot invalidate
    // the walk.
    if (!HasReceivers(*self, trigger, Engine::Get().componentListVersion())) return;
    // Nothing to build for a callback none of them answers (Stay, for a script that listens
    // for Enter only).
    const std::vector<Handle<Script>>& cached = self->receivers.scripts;
    if (std::none_of(cached.begin(), cached.end(), [&](const Handle<Script>& h) {
            const Script* s = h.Get();
            return s && s->AnswersContact(trigger, int(kind));
        }))
        return;
    // Up to 16 handles are copied without touching the heap. With 18 scripts, 0 to 15 go inline
    // and 16 and 17 become entries 0 and 1 of `more`.
    constexpr size_t kInline = 16;
    Handle<Script> inlineList[kInline];
    std::vector<Handle<Script>> more;
    const size_t n = cached.size();
    for (size_t k = 0; k < n; ++k) {
        if (k < kInline)
            inlineList[k] = cached[k];
        else
            more.push_back(cached[k]);
    }

    Collision* col = nullptr;
    if (!trigger) {
        col = &Scratch();
        col->collider = theirs;
        col->rigidbody = otherBody;
        // Scripts are given the body's object when there is a body, which may be an ancestor of
        // the collider's own object.
        col->gameObject = otherBody ? otherBody->gameObject() : theirs->gameObject();
        col->transform = col->gameObject ? col->gameObject->transform() : nullptr;
        col->relativeVelocity = relVel;
        col->contacts.clear();
        for (uint32_t k = 0; k < count; ++k) {
            ContactPoint p = points[k];
            // Stored normals point towards `lo`; flipping them for `hi` makes the normal point
            // towards the receiver on both sides. Exit passes no points, so its contact list is
            // empty.
            if (flip) p.normal = -p.normal;
            col->contacts.push_back(p);
        }
    }
    // Raised only after Scratch has picked this level's object, and before any callback, so that
    // nested deliveries take the next one.
    ++callDepth_;
    for (size_t k = 0; k < n; ++k) {
        // The caller checked before the first; a callback may have killed it since.
        if (k > 0 && !Alive(self)) break;  // nothing more from the moment it died
        // A callback may have detached the other collider from its record, after which `theirs`
        // must not be passed on.
        if (!theirs || other->collider != theirs) break;
        Script* s = (k < kInline ? inlineList[k] : more[k - kInline]).Get();
        if (!s || !s->isActiveAndEnabled() || s->IsDestroying()) continue;
        if (trigger) {
            if (kind == Kind::Enter)
                s->OnTriggerEnter(*theirs);
            else if (kind == Kind::Stay)
                s->OnTriggerStay(*theirs);
            else
                s->OnTriggerExit(*theirs);
        } else {
            if (kind == Kind::Enter)
                s->OnCollisionEnter(*col);
            else if (kind == Kind::Stay)
                s->OnCollisionStay(*col);
            else
                s->OnCollisionExit(*col);
        }
    }
    --callDepth_;
}

// Ends every live pair of a collider and sends Exit to partners that had entered; the removed
// collider itself gets none. rec->collider must still be set here, because Deliver returns early
// without it.
void ContactEvents::OnColliderRemoved(ColliderRec* rec, Rigidbody* body) {
    struct Pending {
        ColliderRec* partner;
        bool trigger;
        Vec3 relVel;
        bool flip;
    };
    std::vector<Pending> exits;
    // During a Dispatch, pairs already presented are in next_ and those still waiting are in
    // tracked_.
    for (std::vector<Tracked>* list : {&tracked_, &next_})
        for (Tracked& t : *list) {
            if (t.dead || (t.lo != rec && t.hi != rec)) continue;
            const bool recIsLo = t.lo == rec;
            const bool partnerEntered = recIsLo ? t.enteredHi : t.enteredLo;
            t.dead = true;
            t.enteredLo = t.enteredHi = false;
            if (partnerEntered)
                exits.push_back({recIsLo ? t.hi : t.lo, t.key.trigger,
                                 recIsLo ? -t.relVel : t.relVel, recIsLo});
        }
    // Delivery runs over a separate list because a callback may remove further colliders and so
    // change the tracked pairs. Each partner is checked only now, since an earlier Exit may have
    // disabled it.
    for (const Pending& e : exits)
        if (Alive(e.partner))
            Deliver(Kind::Exit, e.partner, rec, body, e.trigger, e.relVel, nullptr, 0, e.flip);
    if (!dispatching()) Compact();
}

void ContactEvents::Compact() {
    if (dispatching()) return;
    // Erasing keeps the remaining pairs in key order, which the merge in Dispatch relies on.
    std::erase_if(tracked_, [](const Tracked& t) { return t.dead; });
}

// Forgets all pairs without sending Exit.
void ContactEvents::Clear() {
    raw_.clear();
    points_.clear();
    current_.clear();
    tracked_.clear();
    next_.clear();
}

}  // namespace engine::physics_detail
