#pragma once
namespace engine {

// Registers the physics components with the ComponentRegistry so templates and scenes can add
// them by name ("Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider",
// "MeshCollider", "HingeJoint"). Idempotent.
void InstallPhysics();

}  // namespace engine
