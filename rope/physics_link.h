#pragma once
// The two things the rope package takes from the physics layer: its soft-rigid Bullet world and
// its soft-body defaults.
#include <functional>

class btSoftRigidDynamicsWorld;
struct btSoftBodyWorldInfo;
class btRigidBody;

namespace rope::detail {

// The running engine's physics world (created on first use); null without an engine.
btSoftRigidDynamicsWorld* PhysicsBulletWorld();
// Its soft-body defaults (air density and the like), or null.
const btSoftBodyWorldInfo* PhysicsSoftBodyInfo();
// Calls `fn` with every rigid body just before the physics layer deletes it; returns an id for
// RemoveBodyListener (0 without a physics world).
int AddBodyListener(std::function<void(btRigidBody*)> fn);
void RemoveBodyListener(int id);
// The user index the rope package gives its soft bodies, so the physics layer leaves them be.
inline constexpr int kRopeBodyTag = 0x4C5310;

}  // namespace rope::detail
