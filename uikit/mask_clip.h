#pragma once
// Masks applied to UI geometry on the CPU: each triangle of masked content is cut against the
// convex outline of every mask above it, so the draw list needs no stencil state, keeps one
// command per texture and clip rectangle, and reads the same headless as on screen. Positions,
// texture coordinates and colours interpolate linearly along the cuts, which is exact for the
// UI's flat (affine) geometry.
#include <span>
#include <vector>

#include "engine/render/ui_draw.h"
#include "uikit/geometry.h"

namespace uikit {

// A mask's shape on screen (pixels, top-left origin), ready for cutting. An outline with
// fewer than three points or no area is an empty shape: a mask that shows nothing, a reversed
// mask with no hole.
class ScreenMask {
  public:
    // `outline` is convex, in either winding.
    ScreenMask(std::span<const Vec2> outline, bool reversed);

    bool reversed() const { return reversed_; }
    bool empty() const { return planes_.empty(); }
    // Whether the point is inside the shape (whatever `reversed` says).
    bool Inside(Vec2 p) const;

  private:
    friend void ClipTriangle(std::span<const ScreenMask>, const engine::UiVertex&,
                             const engine::UiVertex&, const engine::UiVertex&,
                             std::vector<engine::UiVertex>&);
    // One edge as a half-plane: inside where dot(q - point, normal) >= 0 (normal of length 1).
    struct Plane {
        Vec2 point, normal;
        float Side(Vec2 q) const { return glm::dot(q - point, normal); }
    };
    std::vector<Plane> planes_;
    Vec2 min_{0, 0}, max_{0, 0};
    bool reversed_ = false;
};

// Cuts the triangle (a, b, c) by each mask in turn and appends what is left as triangles
// (three vertices each) to `out`. A triangle no cut touches is appended unchanged.
void ClipTriangle(std::span<const ScreenMask> masks, const engine::UiVertex& a,
                  const engine::UiVertex& b, const engine::UiVertex& c,
                  std::vector<engine::UiVertex>& out);

}  // namespace uikit
