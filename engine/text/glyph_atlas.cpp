/*
 * Packs glyph bitmaps into square texture pages, row by row. Add tries the existing pages in order
 * through Place, opens a new page when none has room, then copies the pixels in.
 */
#include "engine/text/glyph_atlas.h"

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr int kPad = 1;  // empty border so bilinear sampling does not bleed between glyphs
}

GlyphAtlas::GlyphAtlas(int pageSize) : size_(pageSize) {}

bool GlyphAtlas::Place(Page& p, int w, int h, glm::ivec2& at) {
    int pw = w + kPad, ph = h + kPad;
    // The first shelf that suits wins. A shelf 20 high takes padded heights 15 to 20, since 15 * 4
    // = 60 reaches 20 * 3, but turns away 14.
    for (Shelf& s : p.shelves) {
        // Shelves take glyphs up to their height, not much smaller ones (wasted rows).
        if (ph <= s.height && ph * 4 >= s.height * 3 && s.x + pw <= size_) {
            at = {s.x, s.y};
            s.x += pw;
            return true;
        }
    }
    if (p.nextY + ph > size_ || pw > size_) return false;
    // A new shelf is exactly as high as its first glyph, and its x already starts past that glyph.
    p.shelves.push_back({p.nextY, ph, pw});
    at = {0, p.nextY};
    p.nextY += ph;
    return true;
}

AtlasSlot GlyphAtlas::Add(int w, int h, const uint8_t* rgba) {
    AtlasSlot slot;
    if (w <= 0 || h <= 0 || w + kPad > size_ || h + kPad > size_) {
        Log::Warn("text: glyph of {}x{} px does not fit a {} px atlas page", w, h, size_);
        return slot;
    }
    glm::ivec2 at;
    int index = -1;
    for (size_t i = 0; i < pages_.size(); ++i)
        if (Place(pages_[i], w, h, at)) {
            index = int(i);
            break;
        }
    if (index < 0) {
        Page p;
        p.texture = Texture::FromPixels(size_, size_, nullptr);
        p.texture->name = "glyph atlas " + std::to_string(pages_.size());
        pages_.push_back(std::move(p));
        index = int(pages_.size()) - 1;
        // This cannot fail: the size check at the top ensures the padded glyph fits an empty page.
        Place(pages_.back(), w, h, at);
    }
    pages_[size_t(index)].texture->SetPixels(at.x, at.y, w, h, rgba);
    slot.page = index;
    slot.rect = {at.x, at.y, w, h};
    return slot;
}

}  // namespace engine
