/*
 * Draws a texture or a solid rectangle, cutting the box and the texture coordinates by the same
 * fraction so that a partly filled picture is cropped, not squashed.
 */
#include "uikit/gimage.h"

#include <algorithm>
#include <cmath>

#include "uikit/draw_context.h"

namespace uikit {

void GImage::SetColor(Color c) {
    color_ = c;
    NoteGearChange(GearType::Color);
}

void GImage::SetFillAmount(float a) {
    // A clamp alone would let NaN through, so every non-finite amount, infinity included, becomes
    // 0.
    fillAmount_ = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 0.0f;
}

void GImage::Draw(DrawContext& dc) const {
    DrawImageContent(dc, {0, 0, width(), height()}, texture_, scale9_, radius_, color_, fillMethod_,
                     fillOrigin_, fillAmount_);
}

void DrawImageContent(DrawContext& dc, Rect box, const engine::TexturePtr& tex,
                      const std::optional<glm::vec4>& scale9, float radius, Color color,
                      FillMethod method, FillOrigin origin, float amount) {
    if (box.w <= 0 || box.h <= 0) return;
    Rect uv{0, 0, 1, 1};
    if (method != FillMethod::None) {
        if (amount <= 0) return;
        if (method == FillMethod::Horizontal) {
            float w = box.w * amount;
            // With box.w 200 and amount 0.25, a right origin moves x by 150 and samples u from
            // 0.75 to 1, which keeps the right edge in place.
            if (origin == FillOrigin::Right) {
                box.x += box.w - w;
                uv.x = 1 - amount;
            }
            box.w = w;
            uv.w = amount;
        } else {
            float h = box.h * amount;
            if (origin == FillOrigin::Bottom) {
                box.y += box.h - h;
                uv.y = 1 - amount;
            }
            box.h = h;
            uv.h = amount;
        }
    }
    if (!tex) {
        dc.FillRoundRect(box, radius, color);
        return;
    }
    // Nine-slicing applies only to the whole image; with a fill method the cropped texture is
    // drawn plainly.
    if (scale9 && method == FillMethod::None)
        dc.NineSlice(box, tex, *scale9, color);
    else
        dc.Image(box, tex, uv, color);
}

}  // namespace uikit
