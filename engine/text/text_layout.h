#pragma once
// Laid-out text: one textured quad per visible glyph plus line metrics, in pixels with a
// TOP-LEFT origin and y growing downwards (the UI's space). Works headless: glyphs are
// rasterised on the CPU into atlas pages, uploaded when something draws them.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

struct TextStyle {
    std::string font;                   // font file; empty = the default font (DejaVu Sans)
    float maxWidth = 0;                 // > 0: wrap lines at spaces (and between CJK characters)
    TextAlign align = TextAlign::Left;  // within maxWidth, or within the widest line
    float lineSpacing = 1.0f;
    float letterSpacing = 0;  // extra pixels after every character
    int outline = 0;          // > 0: quads of the glyphs' outlines of that width (pixels)
};

struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};      // top-left and bottom-right corners
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // texture coordinates at min and at max
    uint32_t codepoint = 0;
    int line = 0;
    int page = 0;   // index into TextLayout::pages
    int index = 0;  // index of the character in the decoded text
};

struct TextLine {
    float top = 0, baseline = 0;
    float width = 0;
    float left = 0;  // x of the line's start after alignment
    int firstQuad = 0, quadCount = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    glm::vec2 size{0.0f};  // width of the widest line (or maxWidth), height of all lines
    float lineHeight = 0, ascent = 0, descent = 0;
    int missingGlyphs = 0;  // characters no font has (shown as the replacement glyph)
    std::vector<std::shared_ptr<Texture>> pages;
    // The atlas texture of the quads (the first page when they span more than one).
    std::shared_ptr<Texture> texture() const { return pages.empty() ? nullptr : pages[0]; }
};

// Lays out `utf8` at `size` pixels with the running engine's text system.
TextLayout Layout(std::string_view utf8, float size, const TextStyle& style = {});
// The size Layout would give.
glm::vec2 MeasureText(std::string_view utf8, float size, const TextStyle& style = {});

}  // namespace engine
