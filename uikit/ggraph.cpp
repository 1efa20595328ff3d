/*
 * Stores a shape and its style, then draws it across the object's current box, so a resize needs
 * no new DrawRect or DrawEllipse call. Touches on an ellipse are tested against its curve; the
 * other shapes use the base class's test.
 */
#include "uikit/ggraph.h"

#include <algorithm>

#include "uikit/draw_context.h"

namespace uikit {

void GGraph::DrawRect(float lineSize, Color lineColor, Color fillColor, float cornerRadius) {
    shape_ = GraphShape::Rect;
    lineSize_ = std::max(0.0f, lineSize);
    line_ = lineColor;
    fill_ = fillColor;
    radius_ = std::max(0.0f, cornerRadius);
}

void GGraph::DrawEllipse(float lineSize, Color lineColor, Color fillColor) {
    shape_ = GraphShape::Ellipse;
    lineSize_ = std::max(0.0f, lineSize);
    line_ = lineColor;
    fill_ = fillColor;
    radius_ = 0;
}

void GGraph::SetColor(Color c) {
    fill_ = c;
    NoteGearChange(GearType::Color);
}

GObject* GGraph::HitTest(Vec2 local) {
    if (shape_ == GraphShape::Ellipse && width() > 0 && height() > 0) {
        Vec2 r = size() * 0.5f;
        // Scales the offset from the centre so that the ellipse becomes a unit circle: in a 100 by
        // 50 box, (90, 25) gives (0.8, 0) and hits, while (5, 5) gives (-0.9, -0.8), whose squares
        // sum to 1.45, and misses.
        Vec2 d = (local - r) / r;
        return glm::dot(d, d) <= 1.0f ? this : nullptr;
    }
    return GObject::HitTest(local);
}

void GGraph::Draw(DrawContext& dc) const {
    Rect box{0, 0, width(), height()};
    switch (shape_) {
        case GraphShape::Empty:
            break;
        case GraphShape::Rect:
            dc.FillRoundRect(box, radius_, fill_, lineSize_, line_);
            break;
        case GraphShape::Ellipse:
            dc.FillEllipse(box, fill_, lineSize_, line_);
            break;
    }
}

}  // namespace uikit
