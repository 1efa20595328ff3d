/*
 * Keeps a duplicate-free list of animator handles and steps the live, enabled ones with the scaled
 * frame delta, from one PostUpdate system registered for the service's lifetime.
 */
#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/time.h"

namespace engine {

AnimatorSystem::AnimatorSystem(Engine& e) : engine_(e) {
    systemId_ = e.AddSystem(Phase::PostUpdate, FrameSlot::kAnimators, [this] { Update(); });
}

AnimatorSystem::~AnimatorSystem() {
    // The registered callback captures this, so it must not outlive the service.
    engine_.RemoveSystem(systemId_);
}

AnimatorSystem& AnimatorSystem::Get() {
    return Engine::Get().Service<AnimatorSystem>();
}

AnimatorSystem* AnimatorSystem::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindService<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::Join(Animator* a) {
    Handle<Animator> h(a);
    if (std::find(animators_.begin(), animators_.end(), h) == animators_.end())
        animators_.push_back(h);
}

void AnimatorSystem::Leave(Animator* a) {
    std::erase(animators_, Handle<Animator>(a));
}

void AnimatorSystem::Update() {
    float dt = Time::deltaTime();
    auto list = animators_;  // events may enable, disable or destroy animators
    for (auto& h : list)
        if (Animator* a = h.Get(); a && a->isActiveAndEnabled() && !a->IsDestroying())
            a->Update(dt);
    // Only dead handles are pruned here; a disabled animator keeps its place until Leave, and is
    // skipped above.
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
}

}  // namespace engine
