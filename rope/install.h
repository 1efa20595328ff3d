#pragma once
namespace rope {

// Registers the JSON-constructible rope components (Rope, RopeSolver, ParticleAttachment,
// RopeRenderer, RopeRigidbody, RopeCollider). Safe to call more than once.
void InstallRope();

}  // namespace rope
