#include "uikit/mask_clip.h"

#include <cmath>

namespace uikit {
namespace {

using engine::UiVertex;

// Pieces thinner than this (square pixels) cover no pixel; dropping them keeps lists short.
constexpr float kMinArea = 1e-3f;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

float Area2(std::span<const UiVertex> p) {
    float s = 0;
    for (size_t i = 0; i < p.size(); ++i) s += Cross(p[i].pos, p[(i + 1) % p.size()].pos);
    return std::fabs(s);
}

UiVertex Lerp(const UiVertex& a, const UiVertex& b, float t) {
    UiVertex v;
    v.pos = a.pos + (b.pos - a.pos) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    glm::vec4 ca(a.color), cb(b.color);
    v.color = glm::u8vec4(glm::round(ca + (cb - ca) * t));
    return v;
}

}  // namespace

ScreenMask::ScreenMask(std::span<const Vec2> outline, bool reversed) : reversed_(reversed) {
    size_t n = outline.size();
    if (n < 3) return;
    float area2 = 0;
    for (size_t i = 0; i < n; ++i) area2 += Cross(outline[i], outline[(i + 1) % n]);
    if (!std::isfinite(area2) || std::fabs(area2) < kMinArea) return;
    float sign = area2 > 0 ? 1.0f : -1.0f;
    min_ = max_ = outline[0];
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = outline[i], e = outline[(i + 1) % n] - p;
        min_ = glm::min(min_, p);
        max_ = glm::max(max_, p);
        float len = glm::length(e);
        if (len <= 0) continue;  // a repeated point
        planes_.push_back({p, Vec2(-e.y, e.x) * (sign / len)});
    }
}

bool ScreenMask::Inside(Vec2 p) const {
    if (planes_.empty()) return false;
    for (const Plane& h : planes_)
        if (h.Side(p) < 0) return false;
    return true;
}

namespace {

// Splits `in` by the line where `side` changes sign: the part where it is >= 0 goes to `keep`,
// the rest to `drop` (when not null).
void Split(std::span<const UiVertex> in, std::span<const float> side, std::vector<UiVertex>& keep,
           std::vector<UiVertex>* drop) {
    keep.clear();
    if (drop) drop->clear();
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        float dc = side[i], dn = side[j];
        if (dc >= 0)
            keep.push_back(in[i]);
        else if (drop)
            drop->push_back(in[i]);
        if ((dc >= 0) != (dn >= 0)) {
            UiVertex v = Lerp(in[i], in[j], dc / (dc - dn));
            keep.push_back(v);
            if (drop) drop->push_back(v);
        }
    }
}

}  // namespace

void MaskClipper::Add(std::span<const UiVertex> piece) {
    if (piece.size() < 3 || Area2(piece) < kMinArea) return;
    next_.insert(next_.end(), piece.begin(), piece.end());
    nextEnds_.push_back(uint32_t(next_.size()));
}

void MaskClipper::Clip(std::span<const ScreenMask> masks, const UiVertex& a, const UiVertex& b,
                       const UiVertex& c, std::vector<UiVertex>& out) {
    // Pieces are kept flat: piece k is vertices [ends[k - 1], ends[k]).
    pieces_.assign({a, b, c});
    ends_.assign({3});
    for (const ScreenMask& m : masks) {
        next_.clear();
        nextEnds_.clear();
        uint32_t begin = 0;
        for (uint32_t end : ends_) {
            std::span<const UiVertex> p(pieces_.data() + begin, end - begin);
            begin = end;
            Vec2 lo = p[0].pos, hi = p[0].pos;
            bool allInside = !m.empty();
            for (const UiVertex& v : p) {
                lo = glm::min(lo, v.pos);
                hi = glm::max(hi, v.pos);
                if (allInside && !m.Inside(v.pos)) allInside = false;
            }
            bool apart = m.empty() || hi.x <= m.min_.x || hi.y <= m.min_.y || lo.x >= m.max_.x ||
                         lo.y >= m.max_.y;
            if (apart || allInside) {
                // Wholly outside the shape (kept by a reversed mask, dropped by a plain one)
                // or wholly inside it (the other way round).
                if (apart == m.reversed_) Add(p);
                continue;
            }
            rest_.assign(p.begin(), p.end());
            for (const auto& h : m.planes_) {
                side_.resize(rest_.size());
                bool anyIn = false, anyOut = false;
                for (size_t i = 0; i < rest_.size(); ++i) {
                    side_[i] = h.Side(rest_[i].pos);
                    (side_[i] >= 0 ? anyIn : anyOut) = true;
                }
                if (!anyOut) continue;  // wholly inside this edge: nothing to cut
                if (!anyIn) {
                    // Wholly outside this edge, so outside the convex shape.
                    if (m.reversed_) Add(rest_);
                    rest_.clear();
                    break;
                }
                // A reversed mask keeps what lies outside this edge (outside the shape) and
                // goes on with the part inside it.
                Split(rest_, side_, part_, m.reversed_ ? &out_ : nullptr);
                if (m.reversed_) Add(out_);
                std::swap(rest_, part_);
            }
            if (!m.reversed_) Add(rest_);
        }
        std::swap(pieces_, next_);
        std::swap(ends_, nextEnds_);
        if (ends_.empty()) return;
    }
    uint32_t begin = 0;
    for (uint32_t end : ends_) {
        for (uint32_t i = begin + 1; i + 1 < end; ++i)
            out.insert(out.end(), {pieces_[begin], pieces_[i], pieces_[i + 1]});
        begin = end;
    }
}

}  // namespace uikit
