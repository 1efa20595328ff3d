#pragma once
namespace engine {
// Registers the Animator for JSON templates ({"type": "Animator", "controller": "Anim/Man/ctrl",
// "speed": 1}) and the loaders of AnimationClip and AnimatorController. Safe to call again.
void InstallAnim();
}  // namespace engine
