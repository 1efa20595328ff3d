#pragma once
// Collision and trigger callbacks. After each step the touching collider pairs are read from
// Bullet's manifolds and compared with the pairs of the step before:
//   new pair -> Enter, kept pair -> Stay, vanished pair -> Exit,
// delivered pair by pair in the order of the colliders' registration serials (stable across
// runs, never pointer order), first to the pair's older collider, then to the newer one. Each
// side's scripts are those on the collider's object, then those on its rigid body's object if
// that is another object, in component order.
//
// A side is alive while its collider is enabled, active and not being destroyed. A dead side
// gets no callback from that moment; its partner, if it had received Enter, gets Exit: at the
// pair's turn in the dispatch, or at once when the dead collider leaves the world (OnDisable),
// whichever comes first.
//
// Kinds: a pair with a trigger on either side is a trigger pair and needs a rigid body on at
// least one side; a solid pair needs a non-kinematic body on at least one side. Pairs where
// neither side has a script that answers that kind of contact (Script::AnswersContacts) are not
// tracked at all.
//
// Internal to engine/physics.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/physics_types.h"

class btDispatcher;

namespace engine {
class Rigidbody;
struct PhysicsSettings;
}  // namespace engine

namespace engine::physics_detail {

struct ColliderRec;

class ContactEvents {
  public:
    ContactEvents();
    ~ContactEvents();

    // Reads this step's touching pairs.
    void Gather(btDispatcher& dispatcher, const PhysicsSettings& settings);
    // Delivers Enter / Stay / Exit against the previous step.
    void Dispatch();
    // `rec` is leaving the world; its partners that had Enter get Exit now. `body` is the rigid
    // body the collider belonged to (already detached from the record).
    void OnColliderRemoved(ColliderRec* rec, Rigidbody* body);
    bool dispatching() const { return dispatchDepth_ > 0; }
    // Drops pairs that ended; records of removed colliders may be freed afterwards.
    void Compact();
    void Clear();
    size_t trackedPairs() const { return tracked_.size(); }

  private:
    struct Key {
        uint64_t lo = 0, hi = 0;
        bool trigger = false;
        auto operator<=>(const Key&) const = default;
    };
    struct Tracked {
        Key key;
        ColliderRec* lo = nullptr;
        ColliderRec* hi = nullptr;
        bool enteredLo = false, enteredHi = false;
        bool dead = false;
        Vec3 relVel{0.0f};  // hi's velocity minus lo's
    };
    struct Raw {
        Key key;
        uint32_t seq;  // gathering order, so points of one pair keep Bullet's order
        ColliderRec* lo;
        ColliderRec* hi;
        ContactPoint point;  // normal towards lo
    };
    struct StepPair {
        Key key;
        ColliderRec* lo;
        ColliderRec* hi;
        uint32_t first, count;  // range in points_
        Vec3 relVel;
    };
    enum class Kind { Enter, Stay, Exit };

    void Present(size_t nextIndex, const StepPair& s);
    void Deliver(Kind kind, ColliderRec* self, ColliderRec* other, Rigidbody* otherBody,
                 bool trigger, Vec3 relVel, const ContactPoint* points, uint32_t count, bool flip);
    Collision& Scratch();

    std::vector<Raw> raw_;
    std::vector<ContactPoint> points_;
    std::vector<StepPair> current_;
    std::vector<Tracked> tracked_;
    std::vector<Tracked> next_;
    // One Collision per nesting level of callbacks, reused so Stay costs no allocation.
    std::vector<std::unique_ptr<Collision>> scratch_;
    int dispatchDepth_ = 0;
    int callDepth_ = 0;
};

}  // namespace engine::physics_detail
