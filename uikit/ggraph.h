#pragma once
// GGraph: a plain shape (rectangle, rounded rectangle or ellipse) with a fill and an outline.
// An empty graph draws nothing but still catches touches on its box, which makes it the usual
// full-screen touch area or click catcher.
#include "uikit/gobject.h"

namespace uikit {

enum class GraphShape { Empty, Rect, Ellipse };

class GGraph : public GObject {
  public:
    ObjectType type() const override { return ObjectType::Graph; }

    GraphShape shape() const { return shape_; }
    // A rectangle of the object's size; `cornerRadius` > 0 rounds it.
    void DrawRect(float lineSize, Color lineColor, Color fillColor, float cornerRadius = 0);
    void DrawEllipse(float lineSize, Color lineColor, Color fillColor);
    void Clear() { shape_ = GraphShape::Empty; }

    Color fillColor() const { return fill_; }
    Color lineColor() const { return line_; }
    float lineSize() const { return lineSize_; }
    float cornerRadius() const { return radius_; }

    Color color() const override { return fill_; }
    void SetColor(Color c) override;

  protected:
    GObject* HitTest(Vec2 local) override;
    void Draw(DrawContext& dc) const override;

  private:
    GraphShape shape_ = GraphShape::Empty;
    Color fill_{1, 1, 1, 1};
    Color line_{0, 0, 0, 1};
    float lineSize_ = 0;
    float radius_ = 0;
};

}  // namespace uikit
