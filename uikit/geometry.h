#pragma once
// 2D affine transforms for the UI tree. UI space is top-left based: x grows right, y grows
// down, angles are degrees and turn clockwise on screen.
#include "engine/core/math.h"

namespace uikit {

using engine::Color;
using engine::Vec2;

// | a  c  tx |
// | b  d  ty |
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (m * n).Apply(p) == m.Apply(n.Apply(p)).
    Affine2 operator*(const Affine2& n) const {
        return {a * n.a + c * n.b, b * n.a + d * n.b,        a * n.c + c * n.d,
                b * n.c + d * n.d, a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    // A collapsed transform (a zero scale) has no inverse: nothing maps back into it.
    bool Invertible() const;
    Affine2 Inverse() const;

    static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 Rotate(float degrees);
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    bool operator==(const Rect&) const = default;
};

}  // namespace uikit
