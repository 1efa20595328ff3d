/*
 * Finds the rigid shapes overlapping a rope and drops their cached distance cells when their
 * geometry differs from the last record. Check walks the broadphase pairs and passes the shape on
 * the far side to Visit, which descends compounds to their leaves and updates seen_. Check also
 * counts tick_, which dates the records so that old ones can be erased.
 */
#include "rope/sdf_guard.h"

#include <algorithm>
#include <cstring>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

namespace rope::detail {

namespace {
constexpr uint64_t kForgetAfter = 512;  // steps a shape may go unseen before it is forgotten
}

// Compares bytes: a NaN matches the same NaN and does not force a drop at every step, while 0
// against -0 counts as a change.
bool SdfGuard::Signature::operator==(const Signature& o) const {
    return type == o.type && std::memcmp(values, o.values, sizeof(values)) == 0;
}

void SdfGuard::Visit(const btCollisionShape* shape, btSoftBodyWorldInfo& info, int& dropped) {
    if (!shape) return;
    if (shape->isCompound()) {
        auto* c = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < c->getNumChildShapes(); ++i) Visit(c->getChildShape(i), info, dropped);
        return;
    }
    Signature sig;
    sig.type = shape->getShapeType();
    // Bounds are taken under an identity transform, so a body that merely moves or turns keeps its
    // signature.
    btTransform id;
    id.setIdentity();
    btVector3 mn, mx;
    shape->getAabb(id, mn, mx);
    const btVector3& s = shape->getLocalScaling();
    float v[10] = {float(mn.x()),
                   float(mn.y()),
                   float(mn.z()),
                   float(mx.x()),
                   float(mx.y()),
                   float(mx.z()),
                   float(shape->getMargin()),
                   float(s.x()),
                   float(s.y()),
                   float(s.z())};
    std::memcpy(sig.values, v, sizeof(v));
    auto [it, added] = seen_.try_emplace(shape);
    // A first sighting has nothing to compare with and is just recorded.
    if (!added && !(it->second.sig == sig)) {
        info.m_sparsesdf.RemoveReferences(const_cast<btCollisionShape*>(shape));
        ++dropped;
    }
    it->second.sig = sig;
    it->second.lastSeen = tick_;
}

int SdfGuard::Check(btSoftRigidDynamicsWorld& world, btSoftBodyWorldInfo& info,
                    const std::vector<const btCollisionObject*>& ours) {
    ++tick_;
    int dropped = 0;
    if (!ours.empty()) {
        btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
        auto isOurs = [&](const btCollisionObject* o) {
            return std::find(ours.begin(), ours.end(), o) != ours.end();
        };
        for (int i = 0; i < pairs.size(); ++i) {
            auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            bool oa = isOurs(a), ob = isOurs(b);
            // Equal flags mean two ropes or no rope of this solver.
            if (oa == ob) continue;
            const btCollisionObject* other = oa ? b : a;
            if (other) Visit(other->getCollisionShape(), info, dropped);
        }
    }
    // Sweeps every 64 checks: a shape last seen at tick 100 goes at tick 640, the first multiple
    // of 64 past 612.
    if (tick_ % 64 == 0)
        std::erase_if(seen_,
                      [this](const auto& kv) { return tick_ - kv.second.lastSeen > kForgetAfter; });
    return dropped;
}

}  // namespace rope::detail
