#include "uikit/mask_clip.h"

#include <cmath>

namespace uikit {
namespace {

using engine::UiVertex;
using Poly = std::vector<UiVertex>;

// Pieces thinner than this (square pixels) cover no pixel; dropping them keeps lists short.
constexpr float kMinArea = 1e-3f;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

float Area2(const Poly& p) {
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

// The part of `in` on one side of `h` (the inside when `inside`); fewer than three points
// or no area leaves `out` empty.
template <class Plane>
void Cut(const Poly& in, const Plane& h, bool inside, Poly& out) {
    out.clear();
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const UiVertex& cur = in[i];
        const UiVertex& nxt = in[(i + 1) % n];
        float dc = h.Side(cur.pos), dn = h.Side(nxt.pos);
        if (!inside) dc = -dc, dn = -dn;
        if (dc >= 0) out.push_back(cur);
        if ((dc >= 0) != (dn >= 0)) out.push_back(Lerp(cur, nxt, dc / (dc - dn)));
    }
    if (out.size() < 3 || Area2(out) < kMinArea) out.clear();
}

}  // namespace

void ClipTriangle(std::span<const ScreenMask> masks, const UiVertex& a, const UiVertex& b,
                  const UiVertex& c, std::vector<UiVertex>& out) {
    std::vector<Poly> pieces{Poly{a, b, c}}, next;
    Poly rest, part;
    for (const ScreenMask& m : masks) {
        next.clear();
        for (Poly& p : pieces) {
            Vec2 lo = p[0].pos, hi = p[0].pos;
            for (const UiVertex& v : p) {
                lo = glm::min(lo, v.pos);
                hi = glm::max(hi, v.pos);
            }
            bool apart = m.empty() || hi.x <= m.min_.x || hi.y <= m.min_.y || lo.x >= m.max_.x ||
                         lo.y >= m.max_.y;
            if (apart) {
                // Wholly outside the shape: kept by a reversed mask, dropped by a plain one.
                if (m.reversed_) next.push_back(std::move(p));
                continue;
            }
            rest = std::move(p);
            for (const auto& h : m.planes_) {
                if (m.reversed_) {
                    // Outside this edge is outside the convex shape: keep it, go on with the
                    // part inside the edge.
                    Cut(rest, h, false, part);
                    if (!part.empty()) next.push_back(part);
                }
                Cut(rest, h, true, part);
                std::swap(rest, part);
                if (rest.empty()) break;
            }
            if (!m.reversed_ && !rest.empty()) next.push_back(std::move(rest));
        }
        std::swap(pieces, next);
        if (pieces.empty()) return;
    }
    for (const Poly& p : pieces)
        for (size_t i = 1; i + 1 < p.size(); ++i) out.insert(out.end(), {p[0], p[i], p[i + 1]});
}

}  // namespace uikit
