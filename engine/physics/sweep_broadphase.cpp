#include "engine/physics/sweep_broadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace engine::physics_detail {
namespace {

std::unique_ptr<bt32BitAxisSweep3> MakeSweep(unsigned int capacity, btOverlappingPairCache* pairs) {
    const btVector3 e(SweepBroadphase::kHalfExtent, SweepBroadphase::kHalfExtent,
                      SweepBroadphase::kHalfExtent);
    return std::make_unique<bt32BitAxisSweep3>(-e, e, capacity, pairs);
}

// The sweep keeps an object's float box only from its first move on; a growth needs it before.
btBroadphaseProxy* AddTo(bt32BitAxisSweep3& sweep, const btVector3& aabbMin,
                         const btVector3& aabbMax, int shapeType, void* userPtr, int group,
                         int mask, btDispatcher* dispatcher) {
    btBroadphaseProxy* p =
        sweep.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    return p;
}

}  // namespace

SweepBroadphase::SweepBroadphase(unsigned int capacity)
    : pairs_(std::make_unique<btHashedOverlappingPairCache>()), capacity_(std::max(capacity, 16u)) {
    sweep_ = MakeSweep(capacity_, pairs_.get());
}

// The sweep goes first: it holds pointers into the pair cache.
SweepBroadphase::~SweepBroadphase() {
    sweep_.reset();
}

btBroadphaseProxy* SweepBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int group, int mask,
                                                btDispatcher* dispatcher) {
    if (sweep_->getNumHandles() >= capacity_) Grow(dispatcher);
    return AddTo(*sweep_, aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
}

void SweepBroadphase::Grow(btDispatcher* dispatcher) {
    // The table is full, so every handle 1..capacity is in use. The pairs point at the old
    // handles: drop them (and their contact algorithms) first.
    btBroadphasePairArray& pairs = pairs_->getOverlappingPairArray();
    while (pairs.size() > 0) {
        btBroadphasePair& p = pairs[pairs.size() - 1];
        pairs_->removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, dispatcher);
    }
    const unsigned int bigger = capacity_ * 2;
    std::unique_ptr<bt32BitAxisSweep3> next = MakeSweep(bigger, pairs_.get());
    for (unsigned int i = 1; i <= capacity_; ++i) {
        const btBroadphaseProxy* old = sweep_->getHandle(i);
        // Every proxy of the world belongs to a collision object (btCollisionWorld's contract).
        auto* obj = static_cast<btCollisionObject*>(old->m_clientObject);
        btBroadphaseProxy* moved =
            AddTo(*next, old->m_aabbMin, old->m_aabbMax, obj->getCollisionShape()->getShapeType(),
                  obj, old->m_collisionFilterGroup, old->m_collisionFilterMask, dispatcher);
        obj->setBroadphaseHandle(moved);
    }
    // Freed one by one: the sweep's ray tree frees its proxies only that way.
    for (unsigned int i = 1; i <= capacity_; ++i)
        sweep_->destroyProxy(sweep_->getHandle(i), dispatcher);
    Log::Info("physics: the broadphase grew from {} to {} objects", capacity_, bigger);
    sweep_ = std::move(next);
    capacity_ = bigger;
}

void SweepBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    sweep_->destroyProxy(proxy, dispatcher);
}

void SweepBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher* dispatcher) {
    sweep_->setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void SweepBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                              btVector3& aabbMax) const {
    sweep_->getAabb(proxy, aabbMin, aabbMax);
}

void SweepBroadphase::rayTest(const btVector3& from, const btVector3& to,
                              btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    sweep_->rayTest(from, to, callback, aabbMin, aabbMax);
}

void SweepBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    sweep_->aabbTest(aabbMin, aabbMax, callback);
}

void SweepBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    sweep_->calculateOverlappingPairs(dispatcher);
}

void SweepBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    sweep_->getBroadphaseAabb(aabbMin, aabbMax);
}

}  // namespace engine::physics_detail
