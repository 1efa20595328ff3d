/*
 * Reaches Bullet's world, the soft-body defaults and body-removal notices by way of the engine,
 * giving null or 0 when there is none.
 */
#include "rope/physics_link.h"

#include "engine/physics/physics_world.h"

namespace rope::detail {

btSoftRigidDynamicsWorld* PhysicsBulletWorld() {
    if (!engine::Engine::Current()) return nullptr;
    return engine::PhysicsWorld::Get().bulletWorld();
}

const btSoftBodyWorldInfo* PhysicsSoftBodyInfo() {
    auto* w = engine::PhysicsWorld::Current();
    return w ? &w->softBodyWorldInfo() : nullptr;
}

int AddBodyListener(std::function<void(btRigidBody*)> fn) {
    if (!engine::Engine::Current()) return 0;
    return engine::PhysicsWorld::Get().AddBodyRemovedListener(std::move(fn));
}

void RemoveBodyListener(int id) {
    // AddBodyListener returns 0 without an engine, so callers can hand their id back unchecked.
    if (id == 0) return;
    if (auto* w = engine::PhysicsWorld::Current()) w->RemoveBodyRemovedListener(id);
}

}  // namespace rope::detail
