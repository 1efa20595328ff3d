#pragma once
// Textures: RGBA8 images kept on the CPU (rows top first, as in image files) and uploaded to the
// GPU by the renderer when a context exists, so they can be made and changed headless. Texture
// coordinates put (0, 0) at the bottom-left of the image.
//
// RenderTexture is a GPU-only colour target (plus an optional depth buffer) for cameras; it
// has no CPU pixels. Temporary ones come from a per-engine pool.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// Made with make_shared (FromPixels etc.): the renderer keeps weak links to know when the GPU
// copy may go.
class Texture : public std::enable_shared_from_this<Texture> {
  public:
    // A w x h image copied from `rgba` (w * h * 4 bytes, top row first); null data gives
    // transparent black. Sizes below 1 are logged and become 1.
    static std::shared_ptr<Texture> FromPixels(int w, int h, const uint8_t* rgba);
    static std::shared_ptr<Texture> FromPixels(int w, int h, std::vector<uint8_t> rgba);
    // One white pixel: what "no texture" samples as.
    static std::shared_ptr<Texture> White();

    Texture(int w, int h);
    virtual ~Texture() = default;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;
    bool mipmaps = false;

    int width() const { return width_; }
    int height() const { return height_; }
    glm::ivec2 size() const { return {width_, height_}; }
    virtual bool isRenderTexture() const { return false; }

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    glm::u8vec4 GetPixel(int x, int y) const;  // top-left origin; out of range reads zero
    // Replaces a w x h block at (x, y) (top-left origin); the part outside the image is dropped.
    void SetPixels(int x, int y, int w, int h, const uint8_t* rgba);
    void SetPixel(int x, int y, glm::u8vec4 c) { SetPixels(x, y, 1, 1, &c.x); }
    // Grows the image (keeping the old pixels at the top-left); used by atlases.
    void Resize(int w, int h);

    // Counts every change, so the renderer knows when to upload again.
    uint64_t version() const { return version_; }
    // The changed block since the last call (x, y, w, h, top-left origin); w = 0 when unchanged.
    glm::ivec4 TakeDirtyRect();

  protected:
    Texture(int w, int h, bool cpuPixels);
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    glm::ivec4 dirty_{0, 0, 0, 0};
};

class RenderTexture final : public Texture {
  public:
    // depthBits: 0 (none), 16 or 24.
    RenderTexture(int w, int h, int depthBits = 16);
    bool isRenderTexture() const override { return true; }
    int depthBits() const { return depthBits_; }

    // A screen-sized target for this frame, from the running engine's pool; give it back with
    // ReleaseTemporary. Unreleased ones are kept until the engine ends (and logged once).
    static std::shared_ptr<RenderTexture> GetTemporary(int w, int h, int depthBits = 16);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);

  private:
    int depthBits_;
};

using TexturePtr = std::shared_ptr<Texture>;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
