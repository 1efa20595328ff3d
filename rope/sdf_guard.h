#pragma once
// Bullet's soft-rigid contacts read a cache of distance-field cells keyed by the address of the
// rigid shape. When the physics layer frees a shape and a new one of another size lands at the
// same address, the cache would answer for the old shape. Before each step this guard looks at
// the shapes next to the solver's ropes and drops the cells of any shape whose geometry changed.
#include <cstdint>
#include <unordered_map>
#include <vector>

class btCollisionShape;
class btCollisionObject;
class btSoftRigidDynamicsWorld;
struct btSoftBodyWorldInfo;

namespace rope::detail {

class SdfGuard {
  public:
    // `ours`: the solver's soft bodies. Returns how many shapes had stale cells dropped.
    int Check(btSoftRigidDynamicsWorld& world, btSoftBodyWorldInfo& info,
              const std::vector<const btCollisionObject*>& ours);
    void Clear() { seen_.clear(); }

  private:
    struct Signature {
        int type = 0;
        float values[10] = {};  // local bounds, margin, scaling
        bool operator==(const Signature& o) const;
    };
    struct Entry {
        Signature sig;
        uint64_t lastSeen = 0;
    };
    void Visit(const btCollisionShape* shape, btSoftBodyWorldInfo& info, int& dropped);
    std::unordered_map<const btCollisionShape*, Entry> seen_;
    uint64_t tick_ = 0;
};

}  // namespace rope::detail
