/*
 * Hooks animation into the engine's registries: clip and controller loads by path go to their
 * LoadResource functions, and Animator is registered by type name with two fields settable by
 * name.
 */
#include "engine/anim/install_anim.h"

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/resources.h"

namespace engine {

void InstallAnim() {
    Resources::RegisterLoader<AnimationClip>(
        [](const std::string& path) { return AnimationClip::LoadResource(path); });
    Resources::RegisterLoader<AnimatorController>(
        [](const std::string& path) { return AnimatorController::LoadResource(path); });
    ComponentRegistry::Get()
        .Register<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed);
}

}  // namespace engine
