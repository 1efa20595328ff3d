/*
 * Simulates each rope as one Bullet soft body and maps solver indices to its nodes through a
 * shared slot table. Build turns a layout into nodes, links and a collision filter; PreStep then
 * runs ahead of each physics step to follow the current world, drop ropes that left and move the
 * pins. The soft bodies keep using info_, so it has to outlive them. Slots hold raw RopeBody
 * pointers, so a rope's slots are freed before its entry is erased.
 */
#include "rope/solver_core.h"

#include <algorithm>
#include <cmath>

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "rope/physics_link.h"
#include "rope/rope.h"

namespace rope::detail {

using engine::Finite;

void SoftBodyDeleter::operator()(btSoftBody* b) const {
    delete b;
}

SolverCore::SolverCore(RopeSolver& owner) : owner_(owner), info_(new btSoftBodyWorldInfo()) {
    if (const btSoftBodyWorldInfo* base = PhysicsSoftBodyInfo()) {
        info_->air_density = base->air_density;
        info_->water_density = base->water_density;
        info_->water_offset = base->water_offset;
        info_->water_normal = base->water_normal;
        info_->m_maxDisplacement = base->m_maxDisplacement;
    }
    // Sets up the cell table before ConnectWorld resets it and before a soft body can look
    // anything up.
    info_->m_sparsesdf.Initialize();
    Apply(owner.parameters, owner.collisionConstraintParameters.enabled);
    ConnectWorld();
    bodyListener_ = AddBodyListener([this](btRigidBody* body) { OnBodyRemoved(body); });
}

// The listener goes first, so no removal callback can reach bodies that are being freed.
SolverCore::~SolverCore() {
    RemoveBodyListener(bodyListener_);
    ReleaseAll(true);
}

// Returns whether there is a world to simulate in. A change of world empties bodies_, and a rope
// comes back through Build.
bool SolverCore::ConnectWorld() {
    btSoftRigidDynamicsWorld* w = PhysicsBulletWorld();
    if (w == world_) return w != nullptr;
    // A different world: the old one is gone, so its objects are freed without touching it.
    ReleaseAll(false);
    world_ = w;
    // Guard records and cached cells are keyed by shape addresses of the old world, so both start
    // empty.
    sdfGuard_.Clear();
    info_->m_sparsesdf.Reset();
    if (w) {
        info_->m_broadphase = w->getBroadphase();
        info_->m_dispatcher = w->getDispatcher();
    }
    return w != nullptr;
}

void SolverCore::ReleaseAll(bool removeFromWorld) {
    for (auto& rb : bodies_) {
        if (removeFromWorld) RemoveFromWorld(*rb);
        rb->inWorld = false;
        rb->body.reset();
        rb->bindings.clear();
    }
    bodies_.clear();
    slots_.clear();
}

// Starts from the last accepted settings, so a value that is not finite leaves its old one in
// place. Others are clamped: damping 1.7 becomes 1, and 0 iterations become 1.
void SolverCore::Apply(const SolverParameters& p, bool collisions) {
    SolverParameters next = applied_;
    if (Finite(p.gravity))
        next.gravity = p.gravity;
    else
        engine::Log::Warn("rope solver: gravity is not finite; kept the previous value");
    if (std::isfinite(p.damping))
        next.damping = std::clamp(p.damping, 0.0f, 1.0f);
    else
        engine::Log::Warn("rope solver: damping is not finite; kept the previous value");
    next.iterations = std::clamp(p.iterations, 1, 200);
    bool filterChanged = collisions != collisions_;
    applied_ = next;
    collisions_ = collisions;
    info_->m_gravity = Bt(applied_.gravity);
    for (auto& rb : bodies_) {
        if (!rb->body) continue;
        ApplyConfig(*rb);
        // Bullet takes the group and mask when a body is added, so a changed filter needs the body
        // removed and added again.
        if (filterChanged && rb->inWorld) {
            RemoveFromWorld(*rb);
            AddToWorld(*rb);
        }
    }
}

void SolverCore::ApplyConfig(RopeBody& rb) {
    btSoftBody* sb = rb.body.get();
    sb->m_cfg.piterations = applied_.iterations;
    sb->m_cfg.kDP = applied_.damping;
    // SDF_RS enables contacts against rigid bodies, not between soft bodies, so ropes pass through
    // each other.
    sb->m_cfg.collisions = collisions_ ? int(btSoftBody::fCollision::SDF_RS) : 0;
}

void SolverCore::AddToWorld(RopeBody& rb) {
    if (!world_ || !rb.body || rb.inWorld) return;
    // A mask of 0 matches no group, yet the body stays in the world and is still simulated.
    world_->addSoftBody(rb.body.get(), rb.group, collisions_ ? rb.mask : 0);
    rb.inWorld = true;
}

void SolverCore::RemoveFromWorld(RopeBody& rb) {
    if (!rb.inWorld) return;
    if (world_ && rb.body) world_->removeSoftBody(rb.body.get());
    rb.inWorld = false;
}

RopeBody* SolverCore::Find(const Rope& rope) {
    for (auto& rb : bodies_)
        if (rb->rope.Get() == &rope) return rb.get();
    return nullptr;
}

const RopeBody* SolverCore::Find(const Rope& rope) const {
    for (auto& rb : bodies_)
        if (rb->rope.Get() == &rope) return rb.get();
    return nullptr;
}

// Gives the rope a contiguous run of slots and keeps the present run while `count` fits. With 10
// particles and 5 pooled it takes 15 slots: a rebuild with 14 particles keeps its indices, one
// with 16 moves to a new run.
void SolverCore::AllocateSlots(RopeBody& rb, int count) {
    int pooled = rb.layout ? rb.layout->pooledParticles : 0;
    if (count == 0) {
        FreeSlots(rb);
    } else if (rb.firstSlot < 0 || count > rb.capacity) {
        // Freed before the search, so the rope's old slots can become part of its new run.
        FreeSlots(rb);
        int cap = count + pooled;
        // First run of `cap` free slots; else grow the table (reusing a free tail).
        int run = 0, start = -1;
        for (int i = 0; i < int(slots_.size()); ++i) {
            run = slots_[i].body ? 0 : run + 1;
            if (run == cap) {
                start = i - cap + 1;
                break;
            }
        }
        if (start < 0) {
            start = int(slots_.size()) - run;
            slots_.resize(size_t(start + cap));
        }
        rb.firstSlot = start;
        rb.capacity = cap;
    }
    rb.solverIndices.clear();
    // Covers the whole capacity: spare slots belong to the rope but carry node -1, for which
    // Position and Velocity return zero.
    for (int k = 0; k < rb.capacity; ++k) {
        slots_[size_t(rb.firstSlot + k)] = Slot{&rb, k < count ? k : -1};
        rb.solverIndices.push_back(rb.firstSlot + k);
    }
}

// Trims free slots at the end of the table. Gaps in the middle stay, because closing them would
// shift the indices of other ropes.
void SolverCore::FreeSlots(RopeBody& rb) {
    for (int k = 0; k < rb.capacity; ++k) slots_[size_t(rb.firstSlot + k)] = Slot{};
    while (!slots_.empty() && !slots_.back().body) slots_.pop_back();
    rb.firstSlot = -1;
    rb.capacity = 0;
    rb.solverIndices.clear();
}

void SolverCore::Build(Rope& rope) {
    RopeBody* rb = Find(rope);
    if (!rb) {
        bodies_.push_back(std::make_unique<RopeBody>());
        rb = bodies_.back().get();
        rb->rope = engine::Handle<Rope>(&rope);
    }
    // The body must leave the world before reset() deletes it. Its bindings can be cleared without
    // Unbind, since the anchors and pinned masses vanish with the body.
    RemoveFromWorld(*rb);
    rb->bindings.clear();
    rb->body.reset();
    rb->layout = rope.layout();
    const int n = rb->layout ? int(rb->layout->particles.size()) : 0;
    AllocateSlots(*rb, n);
    rb->pins.assign(size_t(n), 0);
    // The entry stays with a null body here, which the other methods check for.
    if (n == 0 || !world_) return;

    const auto& parts = rb->layout->particles;
    const engine::Vec3 base = rope.transform()->position();
    std::vector<btVector3> x(static_cast<size_t>(n));
    std::vector<btScalar> m(static_cast<size_t>(n));
    float radius = 0.0f;
    uint32_t category = 0, mask = 0xFFFFu;
    // One body has one filter and one margin, so the particles are merged: categories are joined,
    // masks intersected and the largest radius wins. Masks 0x3 and 0x6 leave 0x2.
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = Bt(base + parts[size_t(i)].position);
        m[size_t(i)] = parts[size_t(i)].mass;
        radius = std::max(radius, parts[size_t(i)].radius);
        category |= FilterCategoryBits(parts[size_t(i)].filter);
        mask &= FilterMask(parts[size_t(i)].filter);
    }
    auto* sb = new btSoftBody(info_.get(), n, x.data(), m.data());
    rb->body.reset(sb);
    btSoftBody::Material* stretch = sb->appendMaterial();
    // A stretch value that is not finite counts as fully stiff; a bend value like that counts as 0
    // and adds no bending links.
    stretch->m_kLST =
        std::clamp(std::isfinite(rope.stretchStiffness) ? rope.stretchStiffness : 1.0f, 0.0f, 1.0f);
    for (int i = 0; i + 1 < n; ++i) sb->appendLink(i, i + 1, stretch, false);
    float bend =
        std::isfinite(rope.bendStiffness) ? std::clamp(rope.bendStiffness, 0.0f, 1.0f) : 0.0f;
    if (bend > 0.0f && n > 2) {
        // The chain's bending links, added directly (the generic generator builds an n × n
        // adjacency table).
        btSoftBody::Material* bm = sb->appendMaterial();
        bm->m_kLST = bend;
        for (int i = 0; i + 2 < n; ++i) {
            // The length is squared, so this skips pairs closer than 1e-5, which have no usable
            // direction to bend along.
            if ((x[size_t(i + 2)] - x[size_t(i)]).length2() < 1e-10f) continue;
            sb->appendLink(i, i + 2, bm, false);
            sb->m_links[sb->m_links.size() - 1].m_bbending = 1;
        }
    }
    sb->m_cfg.kAHR = 1.0f;  // anchors hold as firmly as pins
    sb->m_cfg.kDF = 0.5f;
    sb->getCollisionShape()->setMargin(std::max(radius, 0.005f));
    sb->setUserIndex(kRopeBodyTag);
    sb->setUserPointer(nullptr);
    sb->setActivationState(DISABLE_DEACTIVATION);
    ApplyConfig(*rb);
    // A group of 0 would match no mask, so a layout without categories falls back to bit 1.
    rb->group = int(category ? category : 1u);
    rb->mask = int(mask);
    AddToWorld(*rb);
    // Comes after adding, because only then is there a broadphase proxy whose box can be
    // refreshed.
    sb->updateBounds();
}

void SolverCore::Reset(Rope& rope) {
    RopeBody* rb = Find(rope);
    if (!rb || !rb->body) return;
    // Dropped first so that pinned particles get their mass back and the next sync takes each
    // pin's local point from the rest position.
    DropBindings(*rb);
    btSoftBody* sb = rb->body.get();
    const auto& parts = rb->layout->particles;
    const engine::Vec3 base = rope.transform()->position();
    for (int i = 0; i < sb->m_nodes.size() && i < int(parts.size()); ++i) {
        btSoftBody::Node& node = sb->m_nodes[i];
        // m_q is Bullet's previous position; setting it together with m_x keeps the jump from
        // being read as motion.
        node.m_x = node.m_q = Bt(base + parts[size_t(i)].position);
        node.m_v = node.m_vn = btVector3(0, 0, 0);
        node.m_f = btVector3(0, 0, 0);
    }
    sb->updateBounds();
}

void SolverCore::Remove(const Rope& rope) {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i]->rope.Get() != &rope) continue;
        RemoveAt(i);
        return;
    }
}

void SolverCore::RemoveAt(size_t i) {
    RopeBody& rb = *bodies_[i];
    RemoveFromWorld(rb);
    // The slots point at this entry, so they are cleared while it still exists.
    FreeSlots(rb);
    bodies_.erase(bodies_.begin() + std::ptrdiff_t(i));
}

void SolverCore::PreStep() {
    if (!ConnectWorld()) return;
    // Runs backwards because RemoveAt erases entry i, which shifts just the entries already
    // visited.
    for (size_t i = bodies_.size(); i-- > 0;) {
        RopeBody& rb = *bodies_[i];
        Rope* rope = rb.rope.Get();
        if (!rope || !rope->isActiveAndEnabled() || rope->solver() != &owner_) RemoveAt(i);
    }
    std::vector<const btCollisionObject*> ours;
    for (auto& rb : bodies_) {
        if (!rb->body) continue;
        // Order matters: bindings are brought up to date, pins move their particles, and then the
        // bounds are taken from the moved particles.
        SyncAttachments(*rb);
        ApplyPins(*rb);
        rb->body->updateBounds();
        if (rb->inWorld) ours.push_back(rb->body.get());
    }
    if (collisions_) sdfGuard_.Check(*world_, *info_, ours);
    // Evicts cells that have gone unused for a while, so the cache does not keep growing as ropes
    // travel.
    info_->m_sparsesdf.GarbageCollect();
}

// An index outside the table logs a warning and gives zero; a spare slot or a rope without a body
// gives zero silently.
engine::Vec3 SolverCore::Position(int slot) const {
    if (slot < 0 || slot >= int(slots_.size())) {
        engine::Log::Warn("rope solver: no particle at solver index {} ({} slots)", slot,
                          slots_.size());
        return engine::Vec3(0.0f);
    }
    const Slot& s = slots_[size_t(slot)];
    if (!s.body || s.node < 0 || !s.body->body || s.node >= s.body->body->m_nodes.size())
        return engine::Vec3(0.0f);
    return Vec(s.body->body->m_nodes[s.node].m_x);
}

// Like Position, but an index outside the table gives zero without a warning.
engine::Vec3 SolverCore::Velocity(int slot) const {
    if (slot < 0 || slot >= int(slots_.size())) return engine::Vec3(0.0f);
    const Slot& s = slots_[size_t(slot)];
    if (!s.body || s.node < 0 || !s.body->body || s.node >= s.body->body->m_nodes.size())
        return engine::Vec3(0.0f);
    return Vec(s.body->body->m_nodes[s.node].m_v);
}

}  // namespace rope::detail
