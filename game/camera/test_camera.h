#pragma once
// A developer's free camera: W / S move it along its view, A / D sideways along the world's X,
// 10 units a second; the mouse turns the free-look rig it drives.
#include "engine/core/script.h"
#include "game/core/script_fields.h"
#include "vcam/free_look.h"

namespace game {

class TestCamera : public engine::Script {
  public:
    ENGINE_COMPONENT(TestCamera)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = TestCamera;
        return std::tuple{GAME_FIELD(vcam)};
    }
    engine::Handle<vcam::FreeLook> vcam;  // (scene) may be empty

    void Update() override;
};

}  // namespace game
