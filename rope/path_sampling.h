#pragma once
// Arc-length sampling of one path span: a cubic Bézier from a point through its out-handle and
// the next point's in-handle to the next point (straight when both handles are zero).
#include <vector>

#include "engine/core/game_object.h"

namespace rope {

struct SpanCurve {
    engine::Vec3 p0, p1, p2, p3;  // Bézier control points in order

    engine::Vec3 At(float t) const;
};

// Arc-length table of a span, for placing particles at even distances along it.
class SpanArcTable {
  public:
    // A span whose handles are both zero is a straight line and is sampled exactly.
    SpanArcTable(const SpanCurve& curve, int samples);
    float length() const { return lengths_.back(); }
    // The point at arc distance `s` from the span's start (clamped to the span).
    engine::Vec3 PointAtDistance(float s) const;
    // Curve parameter at arc distance `s`.
    float ParamAtDistance(float s) const;

  private:
    SpanCurve curve_;
    bool straight_ = false;
    std::vector<float> lengths_;  // cumulative, lengths_[0] = 0
};

}  // namespace rope
