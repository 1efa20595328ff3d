#pragma once
// How much of the screen's height the UI's rows take at its top and bottom. The UI draws its
// design at its content scale, the smaller of the two ratios of the screen to the design, so a
// row `inset` design units tall is inset × scale pixels on any screen.
#include <algorithm>

#include <glm/vec2.hpp>

namespace game {

struct UiBand {
    float top = 0;     // fraction of the screen's height the top rows take
    float bottom = 0;  // and the bottom rows
};

inline UiBand UiBandOf(float topInset, float bottomInset, glm::vec2 screen, glm::vec2 design) {
    const float scale = std::min(screen.x / design.x, screen.y / design.y);
    return {topInset * scale / screen.y, bottomInset * scale / screen.y};
}

}  // namespace game
