#pragma once
// One font file at one pixel size (SDL2_ttf), with outlined variants opened on demand. Glyphs
// come out as white RGBA bitmaps with coverage in alpha, cropped, placed relative to the pen
// and the baseline (y down). Owned by the text system; not copyable.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct _TTF_Font;

namespace engine {

struct GlyphBitmap {
    int w = 0, h = 0;
    int left = 0, top = 0;  // from the pen position and the baseline, y down
    std::vector<uint8_t> rgba;
};

class Font {
  public:
    // Null plus a log line when the file is missing or not a font.
    static std::unique_ptr<Font> Open(const std::string& path, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    int pixelSize() const { return size_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }  // negative, below the baseline
    int lineSkip() const { return lineSkip_; }

    bool HasGlyph(uint32_t cp) const;
    int Advance(uint32_t cp) const;
    int Kerning(uint32_t prev, uint32_t cp) const;
    // False when the font cannot draw it (an empty glyph such as a space gives true and w = 0).
    bool Render(uint32_t cp, int outline, GlyphBitmap& out);

  private:
    Font() = default;
    _TTF_Font* Outlined(int outline);
    std::string path_;
    int size_ = 0, ascent_ = 0, descent_ = 0, lineSkip_ = 0;
    _TTF_Font* font_ = nullptr;
    std::map<int, _TTF_Font*> outlined_;
};

}  // namespace engine
