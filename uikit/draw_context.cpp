/*
 * Turns shapes and images into coloured, textured triangles appended to the output's vertex, index
 * and command lists. The shape methods build points in local space and hand them to Triangles,
 * which applies the matrix, shades the colours, cuts against the masks if there are some, and asks
 * BeginBatch for a draw command. Consecutive draws with the same texture and clip rectangle share
 * one command, so the order of calls is also the order of drawing.
 */
#include "uikit/draw_context.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "uikit/mask_clip.h"
#include "uikit/shape_outline.h"

namespace uikit {
namespace {

// Image space (top-left origin) to texture coordinates (bottom-left origin).
Vec2 TexUV(Vec2 topLeft) {
    return {topLeft.x, 1.0f - topLeft.y};
}

uint8_t ToByte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

glm::u8vec4 DrawContext::Shade(Color c) const {
    // Graying keeps the perceived brightness and leaves alpha alone: pure red becomes 0.299 in
    // each channel, stored as 76. The context's alpha is multiplied in afterwards.
    if (grayed) {
        float g = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
        c = Color(g, g, g, c.a);
    }
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alpha)};
}

float DrawContext::PixelScale() const {
    // The determinant is the area scale, so its root is the mean length scale: 4 by 1 gives 2. The
    // absolute value keeps mirrored matrices from yielding a NaN.
    return std::sqrt(std::fabs(matrix.Determinant()));
}

uint32_t DrawContext::BeginBatch(const engine::TexturePtr& tex, size_t indexCount) {
    auto& cmds = out_.cmds;
    // The last command can grow only if its indices end exactly where the new ones start;
    // otherwise its range would cover the wrong indices.
    if (!cmds.empty() && cmds.back().texture == tex && cmds.back().clipRect == clip &&
        cmds.back().firstIndex + cmds.back().indexCount == out_.indices.size()) {
        cmds.back().indexCount += uint32_t(indexCount);
    } else {
        engine::UiDrawCmd cmd;
        cmd.texture = tex;
        cmd.firstIndex = uint32_t(out_.indices.size());
        cmd.indexCount = uint32_t(indexCount);
        cmd.clipRect = clip;
        cmds.push_back(std::move(cmd));
    }
    // The caller adds this base to its own indices, so it must call before appending vertices, and
    // then append exactly indexCount indices.
    return uint32_t(out_.vertices.size());
}

void DrawContext::Triangles(std::span<const Vec2> pos, std::span<const Vec2> uvTopLeft,
                            std::span<const Color> colors, std::span<const uint32_t> indices,
                            const engine::TexturePtr& tex) {
    if (pos.empty() || indices.empty() || colors.empty()) return;
    auto vertex = [&](size_t i) {
        engine::UiVertex v;
        v.pos = matrix.Apply(pos[i]);
        v.uv = i < uvTopLeft.size() ? TexUV(uvTopLeft[i]) : Vec2(0);
        // One colour serves the whole shape; with a shorter list, the last colour is repeated for
        // the remaining vertices.
        v.color = Shade(colors.size() == 1 ? colors[0] : colors[std::min(i, colors.size() - 1)]);
        return v;
    };
    // Masks cut triangles after the matrix is applied. The result is a plain triangle list without
    // shared vertices, hence the consecutive indices below.
    if (!masks.empty()) {
        screen_.clear();
        for (size_t i = 0; i < pos.size(); ++i) screen_.push_back(vertex(i));
        cut_.clear();
        uint32_t last = uint32_t(pos.size() - 1);
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
            ClipTriangle(masks, screen_[std::min(indices[t], last)],
                         screen_[std::min(indices[t + 1], last)],
                         screen_[std::min(indices[t + 2], last)], cut_);
        // The batch is opened only once the cut size is known, so a fully masked shape leaves no
        // empty command.
        if (cut_.empty()) return;
        uint32_t base = BeginBatch(tex, cut_.size());
        out_.vertices.insert(out_.vertices.end(), cut_.begin(), cut_.end());
        for (uint32_t i = 0; i < uint32_t(cut_.size()); ++i) out_.indices.push_back(base + i);
        return;
    }
    uint32_t base = BeginBatch(tex, indices.size());
    for (size_t i = 0; i < pos.size(); ++i) out_.vertices.push_back(vertex(i));
    for (uint32_t idx : indices)
        out_.indices.push_back(base + std::min<uint32_t>(idx, uint32_t(pos.size() - 1)));
}

// The fill is a fan around centre, so each outline point must be visible from there in a straight
// line; other outlines would fill wrongly.
void DrawContext::FillPolygon(std::span<const Vec2> outer, Color fill, float lineSize, Color line,
                              Vec2 centre) {
    size_t n = outer.size();
    if (n < 3) return;
    std::vector<Vec2> pos;
    std::vector<uint32_t> idx;
    if (lineSize > 0 && line.a > 0) {
        // The outline is the ring between the outline and the outline pulled towards the
        // centre by lineSize; the fill covers what is inside the ring.
        std::vector<Vec2> inner(n);
        for (size_t i = 0; i < n; ++i) {
            Vec2 d = centre - outer[i];
            float len = glm::length(d);
            // A point 10 from the centre with lineSize 3 moves 3 inwards. A point no further than
            // lineSize lands on the centre, which stops the ring from turning inside out and
            // avoids dividing by zero.
            inner[i] = len > lineSize ? outer[i] + d / len * lineSize : centre;
        }
        pos.assign(outer.begin(), outer.end());
        pos.insert(pos.end(), inner.begin(), inner.end());
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t j = (i + 1) % uint32_t(n);
            // Two triangles per edge, with inner points numbered from n. For n = 4, edge 0 gives
            // 0,1,4 and 1,5,4, and the modulo closes the ring at edge 3.
            idx.insert(idx.end(), {i, j, uint32_t(n) + i, j, uint32_t(n) + j, uint32_t(n) + i});
        }
        Color lc[1] = {line};
        Triangles(pos, {}, lc, idx, nullptr);
        if (fill.a <= 0) return;
        // Filling from the inner edge keeps a translucent line from blending with the fill beneath
        // it.
        pos = inner;
    } else {
        if (fill.a <= 0) return;
        pos.assign(outer.begin(), outer.end());
    }
    pos.push_back(centre);
    idx.clear();
    uint32_t c = uint32_t(pos.size() - 1);
    for (uint32_t i = 0; i < c; ++i) idx.insert(idx.end(), {c, i, (i + 1) % c});
    Color fc[1] = {fill};
    Triangles(pos, {}, fc, idx, nullptr);
}

void DrawContext::FillRoundRect(Rect r, float radius, Color fill, float lineSize, Color line) {
    if (r.w <= 0 || r.h <= 0) return;
    // Square corners without a visible line need just two triangles; a visible line takes the
    // outline path even at radius 0.
    if (radius <= 0 && (lineSize <= 0 || line.a <= 0)) {
        if (fill.a <= 0) return;
        const Vec2 p[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        Color fc[1] = {fill};
        Triangles(p, {}, fc, idx, nullptr);
        return;
    }
    std::vector<Vec2> outline;
    RoundRectOutline(r, radius, PixelScale(), outline);
    FillPolygon(outline, fill, lineSize, line, {r.x + r.w * 0.5f, r.y + r.h * 0.5f});
}

void DrawContext::FillEllipse(Rect r, Color fill, float lineSize, Color line) {
    if (r.w <= 0 || r.h <= 0) return;
    std::vector<Vec2> outline;
    EllipseOutline(r, PixelScale(), outline);
    FillPolygon(outline, fill, lineSize, line, {r.x + r.w * 0.5f, r.y + r.h * 0.5f});
}

void DrawContext::Image(Rect r, const engine::TexturePtr& tex, Rect uv, Color tint) {
    if (r.w <= 0 || r.h <= 0) return;
    const Vec2 p[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    const Vec2 t[4] = {
        {uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    Color c[1] = {tint};
    Triangles(p, t, c, idx, tex);
}

void DrawContext::NineSlice(Rect r, const engine::TexturePtr& tex, glm::vec4 border, Color tint) {
    if (!tex || r.w <= 0 || r.h <= 0) return;
    float tw = float(tex->width()), th = float(tex->height());
    float l = std::max(0.0f, border.x), t = std::max(0.0f, border.y);
    float rr = std::max(0.0f, border.z), b = std::max(0.0f, border.w);
    // A box smaller than its corners squeezes them.
    float sx = (l + rr) > r.w ? r.w / (l + rr) : 1.0f;
    float sy = (t + b) > r.h ? r.h / (t + b) : 1.0f;
    // With width 30 and borders 20 and 40, sx is 0.5: the columns meet at 10 and the middle one
    // has no width. The texture cuts below stay unsqueezed, so corners shrink instead of being
    // cropped.
    const float xs[4] = {r.x, r.x + l * sx, r.x + r.w - rr * sx, r.x + r.w};
    const float ys[4] = {r.y, r.y + t * sy, r.y + r.h - b * sy, r.y + r.h};
    const float us[4] = {0, l / tw, 1 - rr / tw, 1};
    const float vs[4] = {0, t / th, 1 - b / th, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // Skips cells emptied by a zero border or by squeezing.
            if (cell.w <= 0 || cell.h <= 0) continue;
            Image(cell, tex, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, tint);
        }
}

}  // namespace uikit
