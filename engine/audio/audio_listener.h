#pragma once
// Marks the object a level listens from. Sounds are not positional, so the listener has no
// effect on mixing; AudioSystem::listener() reports the first enabled one.
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
  public:
    ENGINE_COMPONENT(AudioListener)
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
