#pragma once
// Text in the 3D world (labels on pedestals, doors, sword points, reward tiles), drawn from
// the glyph atlas. The text lies in the object's XY plane, reading along +X with +Y up, seen
// from -Z (the side a camera looking along +Z sees); it is double-sided. A line of text is
// characterSize * fontSize / 10 world units high (em size), before the object's scale.
// With billboard set it turns to face each camera.
#include <string>

#include "engine/render/renderer.h"
#include "engine/text/text_layout.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class WorldText final : public Renderer {
  public:
    ENGINE_COMPONENT(WorldText)

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }

    float fontSize = 10.0f;
    float characterSize = 0.5f;
    Color color{1.0f};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlign alignment = TextAlign::Center;
    float lineSpacing = 1.0f;
    bool billboard = false;
    std::string font;  // font file; empty = default

    // The laid-out text as it will be drawn (pixels of the raster size), rebuilt when a
    // field changed.
    const TextLayout& layout();
    // The quads' extent in the object's local space.
    Bounds localBounds();

    Bounds worldBounds() const override;
    void CollectDraws(const DrawContext& ctx, std::vector<DrawItem>& out) override;

  private:
    void Rebuild();
    std::string text_;
    // Cached layout and mesh, keyed by the inputs they were made from; not copied.
    struct Cache {
        std::string text, font;
        float fontSize = -1, characterSize = -1, lineSpacing = -1;
        Color color{-1.0f};
        TextAnchor anchor{};
        TextAlign alignment{};
        TextLayout layout;
        std::shared_ptr<Mesh> mesh;
        Bounds bounds;
        bool valid = false;
    };
    Fresh<Cache> cache_;
};

}  // namespace engine
