/*
 * Works out a masking object's shape and uses it in two directions. MaskOnScreen traces the
 * outline in the object's own space and maps it to pixels for cutting, while MaskShapeContains
 * brings a point back into that space and tests it by formula. Both ask ShapeOf, so a new shape
 * must be handled in each.
 */
#include "uikit/mask_shape.h"

#include <algorithm>
#include <cmath>

#include "uikit/ggraph.h"
#include "uikit/gimage.h"
#include "uikit/shape_outline.h"

namespace uikit {
namespace {

struct Shape {
    bool ellipse = false;
    float radius = 0;
};

Shape ShapeOf(const GObject& o) {
    if (auto* g = dynamic_cast<const GGraph*>(&o)) {
        if (g->shape() == GraphShape::Ellipse) return {true, 0};
        if (g->shape() == GraphShape::Rect) return {false, g->cornerRadius()};
        return {};
    }
    if (auto* im = dynamic_cast<const GImage*>(&o))
        return {false, im->texture() ? 0 : im->cornerRadius()};
    return {};
}

}  // namespace

bool CanMask(const GObject& obj) {
    return obj.type() == ObjectType::Graph || obj.type() == ObjectType::Image;
}

ScreenMask MaskOnScreen(const GObject& mask, const Affine2& parentMatrix, bool reversed) {
    if (!mask.internalVisible() || mask.width() <= 0 || mask.height() <= 0)
        return ScreenMask({}, reversed);
    Affine2 m = parentMatrix * mask.LocalMatrix();
    // The square root of the area scale: stretching by 2 and 3 gives about 2.45. The absolute
    // value covers mirrored objects, whose determinant is negative.
    float pixelScale = std::sqrt(std::fabs(m.Determinant()));
    Rect box{0, 0, mask.width(), mask.height()};
    Shape s = ShapeOf(mask);
    std::vector<Vec2> outline;
    if (s.ellipse)
        EllipseOutline(box, pixelScale, outline);
    else
        RoundRectOutline(box, s.radius, pixelScale, outline);
    for (Vec2& p : outline) p = m.Apply(p);
    return ScreenMask(outline, reversed);
}

bool MaskShapeContains(const GObject& mask, Vec2 parentLocal) {
    if (!mask.internalVisible()) return false;
    Affine2 m = mask.LocalMatrix();
    if (!m.Invertible()) return false;
    Vec2 p = m.Inverse().Apply(parentLocal);
    Vec2 size = mask.size();
    if (!Rect{0, 0, size.x, size.y}.Contains(p)) return false;
    Shape s = ShapeOf(mask);
    if (s.ellipse) {
        Vec2 r = size * 0.5f;
        Vec2 d = (p - r) / r;
        return glm::dot(d, d) <= 1.0f;
    }
    float radius = std::min(s.radius, std::min(size.x, size.y) * 0.5f);
    if (radius <= 0) return true;
    // Inside a corner's square, only the quarter disc counts.
    Vec2 c = glm::clamp(p, Vec2(radius), size - Vec2(radius));
    return glm::dot(p - c, p - c) <= radius * radius;
}

}  // namespace uikit
