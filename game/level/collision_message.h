#pragma once
// Binds contacts to a script method in level content: every collision begin with something
// tagged `tag` sends `method` to the scripts of this object (a sponge counts the balls that
// hit it this way). Nothing happens when no script of the object answers the method.
#include <string>

#include "engine/core/script.h"

namespace game {

class CollisionMessage : public engine::Script {
  public:
    ENGINE_COMPONENT(CollisionMessage)
    std::string tag = "power";
    std::string method;

    void OnCollisionEnter(const engine::Collision& c) override;
};

}  // namespace game
