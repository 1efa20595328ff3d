#pragma once
// Steps every enabled Animator once per frame in the animator pass (Phase::PostUpdate,
// order 200, after tweens), in the order they were enabled, with scaled delta time.
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

class Animator;

class AnimatorSystem : public Service {
  public:
    explicit AnimatorSystem(Engine& e);
    ~AnimatorSystem() override;
    static AnimatorSystem& Get();
    static AnimatorSystem* Find();

    void Join(Animator* a);
    void Leave(Animator* a);
    size_t count() const { return animators_.size(); }

  private:
    void Update();
    Engine& engine_;
    int systemId_ = 0;
    std::vector<Handle<Animator>> animators_;
};

}  // namespace engine
