#pragma once
// GLoader: shows what a url names inside its box: a package image or component
// ("ui://Package/Resource"), or a texture by resource path ("UI/Art/gem"). A loaded component
// becomes the loader's only child (reach it with component()); an image is drawn by the loader
// itself, fitted by `fill` and placed by the alignments. An empty url shows nothing.
#include <optional>

#include "engine/render/texture.h"
#include "uikit/gcomponent.h"
#include "uikit/gimage.h"
#include "uikit/text_layout.h"

namespace uikit {

enum class LoaderFill { None, Scale, ScaleMatchHeight, ScaleMatchWidth, ScaleFree, ScaleNoBorder };

class GLoader : public GComponent {
  public:
    ObjectType type() const override { return ObjectType::Loader; }

    const std::string& url() const { return url_; }
    // An unknown url is logged and shows nothing.
    void SetURL(const std::string& url);
    std::string icon() const override { return url_; }
    void SetIcon(const std::string& u) override { SetURL(u); }

    // The loaded component (null for images and empty urls).
    GComponent* component() const { return content_.Get(); }
    const engine::TexturePtr& texture() const { return texture_; }

    LoaderFill fill() const { return fill_; }
    void SetFill(LoaderFill f);
    AlignType align() const { return align_; }
    void SetAlign(AlignType a);
    VertAlignType verticalAlign() const { return valign_; }
    void SetVerticalAlign(VertAlignType a);
    // The loader takes the size of what it loads.
    bool autoSize() const { return autoSize_; }
    void SetAutoSize(bool on);

    Color color() const override { return color_; }
    void SetColor(Color c) override;
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a);

  protected:
    void HandleSizeChanged() override;
    void Draw(DrawContext& dc) const override;
    GObject* HitTest(Vec2 local) override;
    void OnDisposing() override;

  private:
    void ClearContent();
    void UpdateLayout();
    Vec2 contentSize_{0, 0};  // natural size of what is loaded
    Rect contentBox_{};       // where it is drawn, in the loader's space

    std::string url_;
    engine::Handle<GComponent> content_;
    engine::TexturePtr texture_;
    std::optional<glm::vec4> scale9_;
    float radius_ = 0;
    bool solid_ = false;  // a package image without a texture: a solid rectangle
    Color imageColor_{1, 1, 1, 1};
    Color color_{1, 1, 1, 1};
    LoaderFill fill_ = LoaderFill::None;
    AlignType align_ = AlignType::Left;
    VertAlignType valign_ = VertAlignType::Top;
    bool autoSize_ = false;
    bool updating_ = false;
    FillMethod fillMethod_ = FillMethod::None;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    float fillAmount_ = 1;
};

}  // namespace uikit
