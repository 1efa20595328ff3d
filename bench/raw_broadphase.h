#pragma once
// The broadphase of the raw Bullet baselines: the same 32-bit sweep over the same bounds as the
// engine's world, built straight on Bullet, so a baseline differs from the engine only in the
// engine's own work.
#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>

#include "engine/physics/sweep_broadphase.h"

namespace bench {

struct RawSweep : bt32BitAxisSweep3 {
    static constexpr float kE = engine::physics_detail::SweepBroadphase::kHalfExtent;
    explicit RawSweep(unsigned int capacity = 4096)
        : bt32BitAxisSweep3(btVector3(-kE, -kE, -kE), btVector3(kE, kE, kE), capacity) {}
};

}  // namespace bench
