/*
 * Keeps RGBA images in CPU memory and records what changed, so that an uploader can copy just that
 * part. Edits widen one dirty rectangle and raise a version number; TakeDirtyRect hands the
 * rectangle over and clears it. Render textures share the size handling but hold no pixel array,
 * which is what makes the pixel calls return early for them. Their temporary instances come from
 * the running engine's render service.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_service.h"

namespace engine {
namespace {
int ClampSize(int v, const char* what) {
    if (v >= 1 && v <= 16384) return v;
    Log::Warn("texture: {} {} out of range, using {}", what, v, std::clamp(v, 1, 16384));
    return std::clamp(v, 1, 16384);
}
}  // namespace

Texture::Texture(int w, int h) : Texture(w, h, true) {}

// Sizes are clamped to 1..16384 before the array is allocated, so width_ and height_ may differ
// from the arguments. The whole image starts dirty, which makes the first upload complete.
Texture::Texture(int w, int h, bool cpuPixels)
    : width_(ClampSize(w, "width")), height_(ClampSize(h, "height")) {
    if (cpuPixels) pixels_.assign(size_t(width_) * height_ * 4, 0);
    dirty_ = {0, 0, width_, height_};
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, const uint8_t* rgba) {
    auto t = std::make_shared<Texture>(w, h);
    // If clamping changed the size, the caller's rows no longer match this layout, so nothing is
    // copied and the image stays transparent black.
    if (rgba && t->width() == w && t->height() == h)
        std::memcpy(t->pixels_.data(), rgba, t->pixels_.size());
    return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture>(w, h);
    if (rgba.size() == t->pixels_.size()) {
        t->pixels_ = std::move(rgba);
    } else if (!rgba.empty()) {
        // On a size mismatch the bytes that fit are copied from the start and the remainder stays
        // zero. An empty vector gives a blank image without a warning.
        Log::Warn("texture: {} bytes given for a {}x{} image, expected {}", rgba.size(), w, h,
                  t->pixels_.size());
        std::memcpy(t->pixels_.data(), rgba.data(), std::min(rgba.size(), t->pixels_.size()));
    }
    return t;
}

std::shared_ptr<Texture> Texture::White() {
    const uint8_t white[4] = {255, 255, 255, 255};
    auto t = FromPixels(1, 1, white);
    t->name = "white";
    return t;
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Rows are stored top first with four bytes per pixel: in a 4 wide image, (1, 2) starts at
    // byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixels(int x, int y, int w, int h, const uint8_t* rgba) {
    if (pixels_.empty() || !rgba || w <= 0 || h <= 0) return;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        // The source keeps its full row width w even when clipped. With x = -2 and w = 5, columns
        // 0 to 2 are written and each source row is read from its third pixel.
        const uint8_t* src = rgba + (size_t(row - y) * w + (x0 - x)) * 4;
        std::memcpy(&pixels_[(size_t(row) * width_ + x0) * 4], src, size_t(x1 - x0) * 4);
    }
    // A width of 0 means nothing is pending. Otherwise the rectangle grows to cover both blocks:
    // {0, 0, 4, 4} plus a 2x2 block at (6, 2) becomes {0, 0, 8, 4}.
    if (dirty_.z == 0) {
        dirty_ = {x0, y0, x1 - x0, y1 - y0};
    } else {
        int dx1 = std::max(dirty_.x + dirty_.z, x1), dy1 = std::max(dirty_.y + dirty_.w, y1);
        dirty_.x = std::min(dirty_.x, x0);
        dirty_.y = std::min(dirty_.y, y0);
        dirty_.z = dx1 - dirty_.x;
        dirty_.w = dy1 - dirty_.y;
    }
    ++version_;
}

// Rows are copied one by one because the row length changes; new area is transparent black and a
// smaller size crops. An unchanged size returns early, leaving the version and dirty rectangle
// alone.
void Texture::Resize(int w, int h) {
    w = ClampSize(w, "width");
    h = ClampSize(h, "height");
    if (w == width_ && h == height_) return;
    if (!pixels_.empty()) {
        std::vector<uint8_t> grown(size_t(w) * h * 4, 0);
        int cw = std::min(w, width_), ch = std::min(h, height_);
        for (int row = 0; row < ch; ++row)
            std::memcpy(&grown[size_t(row) * w * 4], &pixels_[size_t(row) * width_ * 4],
                        size_t(cw) * 4);
        pixels_ = std::move(grown);
    }
    width_ = w;
    height_ = h;
    dirty_ = {0, 0, w, h};
    ++version_;
}

// Reading clears the record, so a second caller would see no change; the version number is left as
// it is.
glm::ivec4 Texture::TakeDirtyRect() {
    glm::ivec4 d = dirty_;
    dirty_ = {0, 0, 0, 0};
    return d;
}

RenderTexture::RenderTexture(int w, int h, int depthBits)
    : Texture(w, h, false), depthBits_(depthBits) {
    if (depthBits_ != 0 && depthBits_ != 16 && depthBits_ != 24) {
        Log::Warn("render texture: depth of {} bits is not offered, using 16", depthBits_);
        depthBits_ = 16;
    }
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int w, int h, int depthBits) {
    Engine* e = Engine::Current();
    // With no engine running there is no pool, so the caller gets a fresh target, and releasing
    // one then does nothing beyond the normal shared ownership.
    if (!e) return std::make_shared<RenderTexture>(w, h, depthBits);
    return e->Service<RenderService>().GetTemporary(w, h, depthBits);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    if (Engine* e = Engine::Current()) e->Service<RenderService>().ReleaseTemporary(rt);
}

}  // namespace engine
