#pragma once
// Glyph bitmaps packed into texture pages (shelf packing). A placed glyph never moves, so
// texture coordinates handed out stay valid for the atlas's life; a full page starts another.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

struct AtlasSlot {
    int page = -1;
    glm::ivec4 rect{0};  // x, y, w, h in the page, top-left origin
    bool valid() const { return page >= 0; }
};

class GlyphAtlas {
  public:
    explicit GlyphAtlas(int pageSize = 1024);
    // Copies a w x h RGBA block in; an invalid slot (and one log line) when it cannot fit.
    AtlasSlot Add(int w, int h, const uint8_t* rgba);
    const std::shared_ptr<Texture>& page(int i) const { return pages_[size_t(i)].texture; }
    int pageCount() const { return int(pages_.size()); }
    int pageSize() const { return size_; }

  private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::shared_ptr<Texture> texture;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    bool Place(Page& p, int w, int h, glm::ivec2& at);
    int size_;
    std::vector<Page> pages_;
};

}  // namespace engine
