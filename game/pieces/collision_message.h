#pragma once
// Binds contacts to a script method in level content: every collision begin with something
// tagged `tag` sends `method` to the scripts of this object (a sponge counts the balls that
// hit it this way). Nothing happens when no script of the object answers the method.
#include <string>

#include "engine/core/script.h"
#include "game/core/script_fields.h"

namespace game {

class CollisionMessage : public engine::Script {
  public:
    ENGINE_COMPONENT(CollisionMessage)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = CollisionMessage;
        return std::tuple{GAME_FIELD(tag), GAME_FIELD(method)};
    }
    std::string tag = "power";
    std::string method;

    void OnCollisionEnter(const engine::Collision& c) override;
};

}  // namespace game
