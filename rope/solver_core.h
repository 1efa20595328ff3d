#pragma once
// Internal simulation state of one RopeSolver: its soft bodies in the physics world, the
// table of solver slots, and the attachments holding each rope. Lives while the solver is
// enabled; every Bullet object it made is removed from the world and freed with it.
#include <memory>
#include <unordered_map>
#include <vector>

#include <BulletSoftBody/btSoftBody.h>

#include "engine/core/game_object.h"
#include "rope/particle_attachment.h"
#include "rope/rope_blueprint.h"
#include "rope/rope_solver.h"
#include "rope/sdf_guard.h"

class btSoftRigidDynamicsWorld;
class btRigidBody;

namespace engine {
class Rigidbody;
}

namespace rope {

class Rope;
class ParticleAttachment;

namespace detail {

// Vector conversions between the engine and Bullet, for the solver's own files.
inline btVector3 Bt(engine::Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline engine::Vec3 Vec(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}

// One attachment holding one node.
struct Binding {
    engine::Handle<ParticleAttachment> attachment;
    engine::ObjectId target;
    std::shared_ptr<const ParticleGroup> group;    // held, so its address stays unique
    AttachmentType type = AttachmentType::Static;  // as asked
    int node = -1;
    bool anchored = false;     // a Bullet anchor (dynamic); else a static pin
    engine::Vec3 local{0.0f};  // static pin: the point in the target's local space
    engine::Handle<engine::Rigidbody> rigidbody;  // body of the target, if any
    btRigidBody* body = nullptr;                  // its Bullet body when bound
    uint64_t bodyGeneration = 0;
};

struct SoftBodyDeleter {
    void operator()(btSoftBody* b) const;
};

struct RopeBody {
    engine::Handle<Rope> rope;
    RopeLayoutPtr layout;
    std::unique_ptr<btSoftBody, SoftBodyDeleter> body;  // null for an empty layout
    bool inWorld = false;
    int firstSlot = -1, capacity = 0;
    std::vector<int> solverIndices;
    std::vector<Binding> bindings;
    std::vector<int> pins;    // static pins per node
    int group = 0, mask = 0;  // broadphase filter from the layout
};

class SolverCore {
  public:
    explicit SolverCore(RopeSolver& owner);
    ~SolverCore();
    SolverCore(const SolverCore&) = delete;
    SolverCore& operator=(const SolverCore&) = delete;

    void Apply(const SolverParameters& p, bool collisions);
    const SolverParameters& applied() const { return applied_; }
    bool collisions() const { return collisions_; }

    // (Re)builds `rope` from its loaded layout at rest, keeping its slots when they suffice.
    void Build(Rope& rope);
    // Puts the particles of `rope` back on their rest positions and drops its attachments
    // (they take hold again at the next step).
    void Reset(Rope& rope);
    void Remove(const Rope& rope);
    RopeBody* Find(const Rope& rope);
    const RopeBody* Find(const Rope& rope) const;

    // Before each physics step: drops ropes that left, re-binds attachments, moves pins.
    void PreStep();

    engine::Vec3 Position(int slot) const;
    engine::Vec3 Velocity(int slot) const;
    int slotCount() const { return int(slots_.size()); }
    int ropeCount() const { return int(bodies_.size()); }

  private:
    struct Slot {
        RopeBody* body = nullptr;
        int node = -1;  // -1: spare slot of `body`
    };
    bool ConnectWorld();
    void ReleaseAll(bool removeFromWorld);
    void AddToWorld(RopeBody& rb);
    void RemoveFromWorld(RopeBody& rb);
    void ApplyConfig(RopeBody& rb);
    void AllocateSlots(RopeBody& rb, int count);
    void FreeSlots(RopeBody& rb);
    void RemoveAt(size_t index);
    void DropBindings(RopeBody& rb);
    void OnBodyRemoved(btRigidBody* body);
    // solver_attachments.cpp
    void SyncAttachments(RopeBody& rb);
    bool StillValid(RopeBody& rb, const Binding& b, const ParticleAttachment* att) const;
    void Bind(RopeBody& rb, ParticleAttachment& att);
    void Unbind(RopeBody& rb, Binding& b);
    void UnanchorPinned(RopeBody& rb, int node);
    void ApplyPins(RopeBody& rb);

    RopeSolver& owner_;
    btSoftRigidDynamicsWorld* world_ = nullptr;
    // Own world info: per-solver gravity and its own distance-field cache.
    std::unique_ptr<btSoftBodyWorldInfo> info_;
    SdfGuard sdfGuard_;
    SolverParameters applied_;
    bool collisions_ = false;
    std::vector<std::unique_ptr<RopeBody>> bodies_;
    std::vector<Slot> slots_;
    int bodyListener_ = 0;
};

}  // namespace detail
}  // namespace rope
