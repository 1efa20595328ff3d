#pragma once
// Outlines of the UI's curved shapes as convex polygons, with as many points as their size on
// screen needs. Drawing and masking share them, so a mask cuts along the edge that is drawn.
#include <vector>

#include "uikit/geometry.h"

namespace uikit {

// A rectangle with rounded corners (`radius` is capped at half the shorter side; 0 gives the
// four corners), clockwise on screen from the top-left arc. `pixelScale` is pixels per unit.
void RoundRectOutline(Rect r, float radius, float pixelScale, std::vector<Vec2>& out);
// The ellipse inscribed in `r`.
void EllipseOutline(Rect r, float pixelScale, std::vector<Vec2>& out);

}  // namespace uikit
