#pragma once
// The line-drawing script's entry points that the touch window forwards to. The stroke itself
// (rope growth, obstacles, anchors, the hinged line body) is built on top of this class.
#include "engine/core/script.h"

namespace game {

class DrawLine : public engine::Script {
  public:
    ENGINE_COMPONENT(DrawLine)
    // The live script: set when it wakes (the last one to wake wins); null when none.
    static engine::Handle<DrawLine> Instance;

    void Awake() override;
    virtual void MouseDown() {}
    virtual void MouseUp() {}
};

}  // namespace game
