#pragma once
// 2D draw data for the UI toolkit, valid for one frame. Positions are screen pixels with a
// TOP-LEFT origin; each command draws `indexCount` indices from `firstIndex` as triangles with
// its texture (null = white), clipped to `clipRect` (x, y, w, h in the same pixels; w < 0 =
// no clip). Drawn after every 3D camera, alpha-blended, without depth.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

struct UiVertex {
    glm::vec2 pos;
    glm::vec2 uv;
    glm::u8vec4 color;
};

struct UiDrawCmd {
    std::shared_ptr<Texture> texture;  // null = white
    uint32_t firstIndex = 0, indexCount = 0;
    glm::ivec4 clipRect{0, 0, -1, -1};
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCmd> cmds;
};

}  // namespace engine
