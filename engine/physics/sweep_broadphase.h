#pragma once
// The world's broadphase: Bullet's 32-bit sweep and prune behind a table of handles that grows.
//
// Why a sweep: the balls of a level sit in a tight pile for seconds. A sweep only touches the
// pairs that begin or end as boxes move past each other, where a tree broadphase reports every
// overlapping pair again on every step (half the physics time of a 500-ball pile).
//
// Bullet's sweep has a fixed number of handles and writes past its table when one more object
// arrives, so this class grows the table instead: it builds a sweep twice the size, moves every
// proxy over (each object is told its new handle) and drops the old pairs, which the next step
// finds again. The pair cache lives here and survives a growth, with its filter callback.
//
// Bounds: ±kHalfExtent on every axis holds any level with room to spare; an object beyond them
// still collides correctly, only through more pairs.
//
// Internal to engine/physics.
#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <memory>

namespace engine::physics_detail {

class SweepBroadphase final : public btBroadphaseInterface {
  public:
    static constexpr float kHalfExtent = 10000.0f;

    explicit SweepBroadphase(unsigned int capacity = 1024);
    ~SweepBroadphase() override;
    SweepBroadphase(const SweepBroadphase&) = delete;
    SweepBroadphase& operator=(const SweepBroadphase&) = delete;

    unsigned int capacity() const { return capacity_; }
    unsigned int proxyCount() const { return sweep_->getNumHandles(); }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return pairs_.get(); }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return pairs_.get(); }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override { sweep_->resetPool(dispatcher); }
    void printStats() override { sweep_->printStats(); }

  private:
    void Grow(btDispatcher* dispatcher);

    std::unique_ptr<btHashedOverlappingPairCache> pairs_;
    std::unique_ptr<bt32BitAxisSweep3> sweep_;
    unsigned int capacity_;
};

}  // namespace engine::physics_detail
