#pragma once
// The colour drawn at a point of the UI root (UI units, top-left origin), read back from the
// frame the render service last drew; transparent black when nothing can be read.
#include <glm/glm.hpp>

#include "engine/render/render_service.h"
#include "uikit/groot.h"

namespace test {

inline glm::u8vec4 RootPixel(glm::vec2 rootPoint) {
    glm::vec2 p = uikit::GRoot::Get().RootToScreen(rootPoint);
    glm::ivec2 s = engine::RenderService::Get().screenSize();
    auto px =
        engine::RenderService::Get().ReadPixels(nullptr, {int(p.x), s.y - 1 - int(p.y), 1, 1});
    if (px.size() < 4) return {};
    return {px[0], px[1], px[2], px[3]};
}

}  // namespace test
