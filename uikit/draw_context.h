#pragma once
// DrawContext: what a UI object draws into while the draw list is built. Shapes are given in
// the object's local space (UI units); the context maps them to screen pixels through the
// current matrix, multiplies colours by the inherited alpha, greys them for grayed objects, and
// batches consecutive triangles that share a texture and a clip rectangle into one command.
// Under masks, triangles are cut to the masks' shapes before they join a batch.
#include <span>
#include <vector>

#include "engine/render/texture.h"
#include "engine/render/ui_draw.h"
#include "uikit/geometry.h"
#include "uikit/mask_clip.h"

namespace uikit {

class DrawContext {
  public:
    explicit DrawContext(engine::UiDrawList& out) : out_(out) {}

    // State for the object being drawn (set by the draw-list builder).
    Affine2 matrix;
    float alpha = 1;
    bool grayed = false;
    glm::ivec4 clip{0, 0, -1, -1};
    // The masks of the components above the object, outermost first (the builder pushes and
    // pops them around each masked component's children).
    std::vector<ScreenMask> masks;

    // A solid rectangle, rounded when `radius` > 0, with an optional outline inside its edge.
    void FillRoundRect(Rect r, float radius, Color fill, float lineSize = 0, Color line = {});
    void FillEllipse(Rect r, Color fill, float lineSize = 0, Color line = {});
    // A textured quad; `uv` is a part of the image in image space (0..1, top-left origin).
    void Image(Rect r, const engine::TexturePtr& tex, Rect uv, Color tint);
    // Nine-slice: `border` (left, top, right, bottom) in texture pixels keeps the corners
    // unscaled while the edges and the middle stretch.
    void NineSlice(Rect r, const engine::TexturePtr& tex, glm::vec4 border, Color tint);
    // Raw triangles in local space; `uvTopLeft` in image space.
    void Triangles(std::span<const Vec2> pos, std::span<const Vec2> uvTopLeft,
                   std::span<const Color> colors, std::span<const uint32_t> indices,
                   const engine::TexturePtr& tex);

    // The colour a vertex gets after alpha and grey.
    glm::u8vec4 Shade(Color c) const;
    // Pixels per UI unit along x and y at the current matrix (for curve detail).
    float PixelScale() const;

  private:
    void FillPolygon(std::span<const Vec2> outer, Color fill, float lineSize, Color line,
                     Vec2 centre);
    uint32_t BeginBatch(const engine::TexturePtr& tex, size_t indexCount);

    engine::UiDrawList& out_;
    std::vector<engine::UiVertex> screen_, cut_;  // scratch for masked triangles
};

}  // namespace uikit
