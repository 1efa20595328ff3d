/*
 * Finds points on a cubic curve by distance travelled rather than by curve parameter. The
 * constructor measures the curve as a chain of short chords and stores the running lengths, which
 * the lookups then search and interpolate.
 */
#include "rope/path_sampling.h"

#include <algorithm>
#include <glm/glm.hpp>

namespace rope {

engine::Vec3 SpanCurve::At(float t) const {
    float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

SpanArcTable::SpanArcTable(const SpanCurve& curve, int samples) : curve_(curve) {
    // With both handles on their end points the curve is a straight line, but its parameter does
    // not run evenly: t = 0.25 covers only about 16 % of the way. PointAtDistance therefore
    // interpolates such a span directly.
    straight_ = curve.p1 == curve.p0 && curve.p2 == curve.p3;
    if (straight_) {
        lengths_ = {0.0f, glm::length(curve.p3 - curve.p0)};
        return;
    }
    samples = std::max(samples, 1);
    lengths_.reserve(samples + 1);
    lengths_.push_back(0.0f);
    engine::Vec3 prev = curve.At(0.0f);
    for (int i = 1; i <= samples; ++i) {
        engine::Vec3 p = curve.At(float(i) / float(samples));
        lengths_.push_back(lengths_.back() + glm::length(p - prev));
        prev = p;
    }
}

float SpanArcTable::ParamAtDistance(float s) const {
    int samples = int(lengths_.size()) - 1;
    if (s <= 0.0f) return 0.0f;
    // With both ends handled, the search below always finds an entry past s, so i + 1 stays in
    // range.
    if (s >= lengths_.back()) return 1.0f;
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), s);
    int i = int(it - lengths_.begin()) - 1;  // lengths_[i] <= s < lengths_[i + 1]
    float seg = lengths_[i + 1] - lengths_[i];
    float f = seg > 0.0f ? (s - lengths_[i]) / seg : 0.0f;
    // With lengths 0, 1, 3 and s = 2, i is 1 and f is 0.5, which gives 1.5 / 2 = 0.75.
    return (float(i) + f) / float(samples);
}

engine::Vec3 SpanArcTable::PointAtDistance(float s) const {
    if (straight_) {
        float len = lengths_.back();
        // A span of zero length stays at p0 instead of dividing by zero.
        float f = len > 0.0f ? std::clamp(s / len, 0.0f, 1.0f) : 0.0f;
        return curve_.p0 + (curve_.p3 - curve_.p0) * f;
    }
    return curve_.At(ParamAtDistance(s));
}

}  // namespace rope
