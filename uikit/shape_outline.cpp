/*
 * Builds polygon outlines by stepping an angle around a centre, with the number of steps taken
 * from the size in pixels and clamped at both ends. Both functions replace what `out` held, so a
 * caller can reuse one vector. As y points down, growing angles run clockwise on screen.
 */
#include "uikit/shape_outline.h"

#include <algorithm>
#include <cmath>

namespace uikit {
namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

void RoundRectOutline(Rect r, float radius, float pixelScale, std::vector<Vec2>& out) {
    out.clear();
    // Segments per corner, counted before the radius is capped: radius 30 at scale 1 gives 10, so
    // 11 points per arc and 44 in all.
    int segments = std::clamp(int(radius * pixelScale / 3.0f), 2, 16);
    radius = std::min(radius, std::min(r.w, r.h) * 0.5f);
    if (radius <= 0) {
        out = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        return;
    }
    const Vec2 centres[4] = {{r.x + radius, r.y + radius},
                             {r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius}};
    // Start angles (y down, so 180..270 is the top-left arc going clockwise on screen).
    const float starts[4] = {180, 270, 0, 90};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= segments; ++i) {
            float a = (starts[c] + 90.0f * float(i) / float(segments)) * kPi / 180.0f;
            out.push_back(centres[c] + Vec2(std::cos(a), std::sin(a)) * radius);
        }
    }
}

void EllipseOutline(Rect r, float pixelScale, std::vector<Vec2>& out) {
    float perimeter = kPi * (r.w + r.h) * pixelScale;
    // A 100 by 50 box at scale 1 gives 471 / 8, so 58 points.
    int n = std::clamp(int(perimeter / 8.0f), 12, 96);
    Vec2 c(r.x + r.w * 0.5f, r.y + r.h * 0.5f), rad(r.w * 0.5f, r.h * 0.5f);
    out.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * float(i) / float(n);
        out[size_t(i)] = c + Vec2(std::cos(a), std::sin(a)) * rad;
    }
}

}  // namespace uikit
