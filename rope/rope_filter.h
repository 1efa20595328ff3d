#pragma once
// Rope collision filters: one 32-bit value per control point, the mask of categories it collides
// with in the upper 16 bits and its own category as one bit in the lower 16 bits
// (0xFFFF0001: collides with every category, is category 0).
//
// Categories are the first 16 engine layers: category c meets a rigid body on layer L when bit L
// is in the rope's mask and layer c collides with layer L in the layer collision matrix (the
// broadphase checks both directions). Bodies on layers 16..31 never meet ropes.
#include <cstdint>

namespace rope {

inline constexpr uint32_t kFilterDefault = 0xFFFF0001u;

constexpr uint32_t MakeFilter(uint32_t mask, int category) {
    return ((mask & 0xFFFFu) << 16) | ((category >= 0 && category < 16) ? (1u << category) : 0u);
}
constexpr uint32_t FilterMask(uint32_t filter) {
    return filter >> 16;
}
// The category bits (normally exactly one).
constexpr uint32_t FilterCategoryBits(uint32_t filter) {
    return filter & 0xFFFFu;
}

}  // namespace rope
