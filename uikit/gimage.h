#pragma once
// GImage: a texture (optionally nine-sliced) or, without a texture, a solid rectangle with
// rounded corners, tinted by its colour. A fill method shows only part of it (fillAmount
// 0..1 along the width or the height), which health bars use.
#include <optional>

#include "engine/render/texture.h"
#include "uikit/gobject.h"

namespace uikit {

enum class FillMethod { None, Horizontal, Vertical };
// Horizontal fills grow from the left or the right, vertical ones from the top or the bottom.
enum class FillOrigin { Left, Right, Top, Bottom };

class GImage : public GObject {
  public:
    ObjectType type() const override { return ObjectType::Image; }

    const engine::TexturePtr& texture() const { return texture_; }
    void SetTexture(engine::TexturePtr t) { texture_ = std::move(t); }
    // Nine-slice borders (left, top, right, bottom) in texture pixels; none by default.
    const std::optional<glm::vec4>& scale9() const { return scale9_; }
    void SetScale9(std::optional<glm::vec4> b) { scale9_ = b; }
    // Corner radius of the solid rectangle drawn when there is no texture.
    float cornerRadius() const { return radius_; }
    void SetCornerRadius(float r) { radius_ = r < 0 ? 0 : r; }

    Color color() const override { return color_; }
    void SetColor(Color c) override;

    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a);  // clamped to [0, 1]

  protected:
    void Draw(DrawContext& dc) const override;

  private:
    engine::TexturePtr texture_;
    std::optional<glm::vec4> scale9_;
    float radius_ = 0;
    Color color_{1, 1, 1, 1};
    FillMethod fillMethod_ = FillMethod::None;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    float fillAmount_ = 1;
};

// Draws an image resource (texture or solid shape) into `box`, cut by a fill; shared with
// loaders.
void DrawImageContent(DrawContext& dc, Rect box, const engine::TexturePtr& tex,
                      const std::optional<glm::vec4>& scale9, float radius, Color color,
                      FillMethod method, FillOrigin origin, float amount);

}  // namespace uikit
