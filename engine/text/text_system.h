#pragma once
// The per-engine text service: font files, their sizes, the glyph atlas and layout.
// Default font: DejaVu Sans (assets/Fonts, else the system's fonts-dejavu-core). Characters
// the font lacks come from fallback fonts (a CJK font when one is installed at a known place,
// plus any added with AddFallbackFont), else the replacement glyph (U+FFFD, or a drawn box).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/material.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace engine {

class TextSystem final : public Service {
  public:
    explicit TextSystem(Engine& e);
    ~TextSystem() override;
    static TextSystem& Get();

    TextLayout Layout(std::string_view utf8, float size, const TextStyle& style = {});

    const std::string& defaultFont() const { return defaultFont_; }
    void SetDefaultFont(std::string path);
    void AddFallbackFont(std::string path);
    const std::vector<std::string>& fallbackFonts() const { return fallbacks_; }
    // True when some font can draw `cp` (the replacement glyph does not count).
    bool CanDraw(uint32_t cp, const std::string& font = {});
    const GlyphAtlas& atlas() const { return atlas_; }
    // The alpha-blended material of world texts that have none of their own.
    const MaterialPtr& defaultMaterial();

    // Known places of system fonts, for tests and tools.
    static std::string FindDefaultFont();
    static std::string FindCjkFont();

  private:
    struct Glyph {
        AtlasSlot slot;
        int left = 0, top = 0;
        bool drawable = false;  // has pixels
    };
    int FaceIndex(const std::string& path);
    Font* FontAt(int face, int px);
    const Glyph& GlyphFor(int face, int px, int outline, uint32_t cp);
    const Glyph& ReplacementBox(int px, int outline);

    bool ttfInit_ = false;
    std::string defaultFont_;
    std::vector<std::string> fallbacks_;
    std::vector<std::string> faces_;  // index = face id
    std::map<std::pair<int, int>, std::unique_ptr<Font>> fonts_;
    std::map<std::pair<int, int>, bool> failed_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    GlyphAtlas atlas_;
    MaterialPtr material_;
};

}  // namespace engine
