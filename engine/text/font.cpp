/*
 * Wraps SDL_ttf to give metrics and cropped glyph bitmaps for one font at one size. Open loads the
 * font and caches its vertical metrics; Render draws a glyph, trims it to its visible pixels and
 * works out where it sits relative to the pen. Outlined glyphs come from extra font handles that
 * live until the Font is destroyed. SDL_ttf must be initialised before Open and stay so until the
 * destructor has run.
 */
#include "engine/text/font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<Font> Font::Open(const std::string& path, int pixelSize) {
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        Log::Warn("text: cannot open font '{}' at {} px ({})", path, pixelSize, TTF_GetError());
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->path_ = path;
    font->size_ = pixelSize;
    font->font_ = f;
    TTF_SetFontKerning(f, 1);
    font->ascent_ = TTF_FontAscent(f);
    font->descent_ = TTF_FontDescent(f);
    // Takes the larger value so that consecutive lines do not overlap in fonts whose line skip is
    // below their height.
    font->lineSkip_ = std::max(TTF_FontLineSkip(f), TTF_FontHeight(f));
    return font;
}

Font::~Font() {
    for (auto& [o, f] : outlined_) TTF_CloseFont(f);
    if (font_) TTF_CloseFont(font_);
}

bool Font::HasGlyph(uint32_t cp) const {
    return TTF_GlyphIsProvided32(font_, cp) != 0;
}

int Font::Advance(uint32_t cp) const {
    int minx, maxx, miny, maxy, adv = 0;
    // A code point whose metrics cannot be read advances the pen by 0.
    if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) return 0;
    return adv;
}

int Font::Kerning(uint32_t prev, uint32_t cp) const {
    return TTF_GetFontKerningSizeGlyphs32(font_, prev, cp);
}

// The outline is a setting on the font handle, so each width gets its own and the plain one stays
// untouched. A failed open is not remembered and is tried again next time.
_TTF_Font* Font::Outlined(int outline) {
    auto it = outlined_.find(outline);
    if (it != outlined_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), size_);
    if (!f) return nullptr;
    TTF_SetFontOutline(f, outline);
    outlined_[outline] = f;
    return f;
}

bool Font::Render(uint32_t cp, int outline, GlyphBitmap& out) {
    out = {};
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    // Metrics come from the plain font even for outlined glyphs; the outline width is added by
    // hand further down.
    if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) return false;
    TTF_Font* f = outline > 0 ? Outlined(outline) : font_;
    if (!f) return false;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return true;  // nothing to draw (a space)
    // On little-endian machines this format stores bytes as R, G, B, A, which is why alpha is read
    // at offset 3.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    SDL_LockSurface(c);
    auto alpha = [&](int x, int y) {
        return static_cast<const uint8_t*>(c->pixels)[y * c->pitch + x * 4 + 3];
    };
    // The box starts inside out, so x1 is still -1 if no pixel has coverage, and the result stays
    // empty.
    int x0 = c->w, y0 = c->h, x1 = -1, y1 = -1;
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        out.w = x1 - x0 + 1;
        out.h = y1 - y0 + 1;
        out.rgba.resize(size_t(out.w) * out.h * 4);
        for (int y = 0; y < out.h; ++y)
            for (int x = 0; x < out.w; ++x) {
                uint8_t* p = &out.rgba[(size_t(y) * out.w + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = alpha(x0 + x, y0 + y);
            }
        // The rendered surface puts the pen at max(0, -minx) and the baseline at the ascent;
        // an outline adds its width on every side.
        int penX = std::max(0, -minx) + outline;
        int baseline = ascent_ + outline;
        // With minx = -1, ascent 20 and outline 2, the pen is at 3 and the baseline at 22; a first
        // visible pixel at (0, 5) gives left = -3 and top = -17.
        out.left = x0 - penX;
        out.top = y0 - baseline;
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return true;
}

}  // namespace engine
