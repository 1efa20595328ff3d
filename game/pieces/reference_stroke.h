#pragma once
// The stroke that solves a layout, stored with the layout: world points on the drawing plane
// (not pixels, so it holds on every screen) and the names of the anchors it starts and ends on
// (empty: free space). The autoplay bot and the level checker draw it.
#include <string>
#include <vector>

#include "engine/core/script.h"
#include "engine/core/transform.h"
#include "game/core/script_fields.h"

namespace game {

class ReferenceStroke : public engine::Script {
  public:
    ENGINE_COMPONENT(ReferenceStroke)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = ReferenceStroke;
        return std::tuple{GAME_FIELD(points), GAME_FIELD(startAnchor), GAME_FIELD(endAnchor)};
    }
    std::vector<engine::Vec3> points;
    std::string startAnchor;
    std::string endAnchor;
    // Joints the stroke makes: one per anchor it starts or ends on.
    int expectedHinges() const { return int(!startAnchor.empty()) + int(!endAnchor.empty()); }
};

}  // namespace game
