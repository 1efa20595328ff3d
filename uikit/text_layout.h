#pragma once
// Text layout for text fields: turns a UTF-8 string in a text format into glyph quads on the
// glyph atlas of engine/text, in UI units. Works headless (no GL needed).
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"
#include "uikit/geometry.h"

namespace uikit {

enum class AlignType { Left, Center, Right };
enum class VertAlignType { Top, Middle, Bottom };

struct TextFormat {
    std::string font;  // a font file; empty: the default font (DejaVu Sans)
    float size = 24;   // UI units
    Color color{0, 0, 0, 1};
    AlignType align = AlignType::Left;
    VertAlignType valign = VertAlignType::Top;
    float lineSpacing = 1;    // times the font's line height
    float letterSpacing = 0;  // extra UI units after every character
    float outline = 0;        // outline width in UI units; 0 = none
    Color outlineColor{0, 0, 0, 1};
    bool bold = false;  // drawn twice, a hair apart
};

struct TextGlyph {
    Rect box;  // UI units, relative to the text block's top-left
    Rect uv;   // part of the page, image space (top-left origin)
    int page = 0;
    bool outline = false;  // an outline quad (drawn under the glyphs, in the outline colour)
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;  // outline quads first
    std::vector<engine::TexturePtr> pages;
    Vec2 size{0, 0};  // UI units: the widest line (or the wrap width) by the lines' height
    int lines = 0;
    float pixelsPerUnit = 0;  // what it was rasterised for
};

// Lays out `text` at `format.size` UI units, rasterised for `pixelsPerUnit` screen pixels per
// UI unit (the content scale, so glyphs are sharp on screen). Lines break at `maxWidth` UI
// units (<= 0: only at line breaks) and are aligned within it (or within the widest line).
TextLayout LayoutText(const TextFormat& format, std::string_view text, float maxWidth,
                      float pixelsPerUnit);

}  // namespace uikit
