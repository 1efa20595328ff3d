/*
 * Lays text out in pixels with the engine, then divides by the pixels per unit to get quads in UI
 * units. LayoutText scales the format up, runs an outline pass when one is wanted and then the
 * plain pass, and Append adds each result to the same output. The order of the passes is the
 * drawing order, so outlines must come first.
 */
#include "uikit/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/text_layout.h"

namespace uikit {
namespace {

engine::TextAlign ToEngine(AlignType a) {
    switch (a) {
        case AlignType::Center:
            return engine::TextAlign::Center;
        case AlignType::Right:
            return engine::TextAlign::Right;
        default:
            return engine::TextAlign::Left;
    }
}

// Appends the quads of one engine layout, converted to UI units.
void Append(const engine::TextLayout& l, float ppu, bool outline, Vec2 offset, TextLayout& out) {
    // Page numbers are relative to their own layout: with 2 pages already in `out`, page 0 of this
    // one becomes 2.
    size_t pageBase = out.pages.size();
    out.pages.insert(out.pages.end(), l.pages.begin(), l.pages.end());
    for (const auto& q : l.quads) {
        TextGlyph g;
        g.box = {q.min.x / ppu + offset.x, q.min.y / ppu + offset.y, (q.max.x - q.min.x) / ppu,
                 (q.max.y - q.min.y) / ppu};
        // Engine texture coordinates have a bottom-left origin; ours are image space.
        g.uv = {q.uvMin.x, 1.0f - q.uvMin.y, q.uvMax.x - q.uvMin.x, q.uvMin.y - q.uvMax.y};
        g.page = int(pageBase) + q.page;
        g.outline = outline;
        out.glyphs.push_back(g);
    }
}

}  // namespace

TextLayout LayoutText(const TextFormat& format, std::string_view text, float maxWidth,
                      float pixelsPerUnit) {
    TextLayout out;
    // Every result is divided by this, so zero, negative, infinite and NaN scales fall back to 1.
    float ppu = pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 1.0f;
    out.pixelsPerUnit = ppu;
    if (text.empty()) return out;
    float px = std::max(1.0f, format.size * ppu);
    engine::TextStyle style;
    style.font = format.font;
    style.maxWidth = maxWidth > 0 ? maxWidth * ppu : 0;
    style.align = ToEngine(format.align);
    style.lineSpacing = format.lineSpacing > 0 ? format.lineSpacing : 1.0f;
    style.letterSpacing = format.letterSpacing * ppu;

    // Rounded to whole pixels; an outline thinner than half a pixel on screen gets no pass.
    int outlinePx = int(std::lround(std::max(0.0f, format.outline) * ppu));
    if (outlinePx > 0) {
        engine::TextStyle os = style;
        os.outline = outlinePx;
        Append(engine::Layout(text, px, os), ppu, true, {0, 0}, out);
    }
    engine::TextLayout main = engine::Layout(text, px, style);
    Append(main, ppu, false, {0, 0}, out);
    // The second copy is shifted right by 1/48 of the size, but at least half a pixel: size 24
    // gives 0.5 units.
    if (format.bold) Append(main, ppu, false, {std::max(0.5f / ppu, format.size / 48), 0}, out);
    out.size = main.size / ppu;
    out.lines = int(main.lines.size());
    return out;
}

}  // namespace uikit
