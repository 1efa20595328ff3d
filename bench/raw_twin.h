#pragma once
// The ball phase's physics on plain Bullet: the baseline the game's ball-phase rows are
// measured against. It is copied out of the game's world once the stroke is kept (the same
// bodies, shapes, hinges and solver settings), and it does again, in plain Bullet code, the two
// things the game's physics does beyond Bullet's defaults, so both sides do the same work:
//   - every contact point gets the friction and bounciness combined from its two colliders'
//     surfaces, and its overlap is pushed apart no faster than the lower of the two bodies'
//     maximum depenetration speeds (through the point's error reduction);
//   - a ball that touches a box's catcher in a step leaves the world before the next step (the
//     box takes it and the game destroys it at the end of that frame), waking what lay on it.
// What it leaves out: the rope, scripts, events, transforms written back.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace bench {

// One collider's surface. Combine modes: 0 average, 1 minimum, 2 multiply, 3 maximum; when the
// two sides differ the larger mode is used.
struct TwinSurface {
    float friction = 0.6f;
    float bounciness = 0.0f;
    int frictionCombine = 0;
    int bounceCombine = 0;
};

// What the twin knows of one copied object besides what Bullet holds.
struct TwinObject {
    // Per compound child in child order, or one entry for the whole object. None: the point
    // keeps Bullet's own combined values.
    std::vector<TwinSurface> surfaces;
    float maxDepenetration = INFINITY;  // m/s; infinite: no cap
    bool catcher = false;               // a box's collider: takes the balls that touch it
    bool ball = false;
};

// Keyed by the source world's objects; an object not named gets a default TwinObject.
using TwinDescription = std::map<const btCollisionObject*, TwinObject>;

struct TwinCopy;  // one copied object (raw_twin.cpp)

class RawTwin {
  public:
    // Shapes stay owned by the source world, which must outlive the twin. The bodies in
    // `heldBack` are copied but kept out of the world until AddHeld, in that order. Contacts
    // closer than `contactOffset` count as touching for the catchers.
    RawTwin(btDynamicsWorld& src, const TwinDescription& described, float contactOffset,
            const std::vector<const btCollisionObject*>& heldBack = {});
    ~RawTwin();
    RawTwin(const RawTwin&) = delete;
    RawTwin& operator=(const RawTwin&) = delete;

    // One step of `dt`, then the balls the catchers touched leave.
    void Step(float dt);
    // Held bodies [from, to) join the world at `velocity` (frozen axes stay frozen), awake.
    void AddHeld(size_t from, size_t to, const btVector3& velocity);

    size_t objectCount() const { return objects_.size(); }
    int caught() const { return caught_; }
    btDiscreteDynamicsWorld& world() { return *world_; }

  private:
    void CatchBalls();
    void Remove(TwinCopy& ball);

    float contactOffset_;
    int caught_ = 0;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<TwinCopy>> objects_;  // in the world, or taken by a catcher
    std::vector<std::unique_ptr<TwinCopy>> held_;     // kept out until AddHeld
    std::vector<std::unique_ptr<btTypedConstraint>> joints_;
};

}  // namespace bench
