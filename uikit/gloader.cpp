/*
 * Turns a url into something shown in a box: a component added as a child, or a texture or solid
 * rectangle drawn directly. Loading first drops the old content, then records the natural size of
 * the new one. A single layout pass derives scale and offset from that size and the box, and
 * reruns after a load, a resize or a change of fill, alignment or auto size. Drawing only reads
 * the resulting box, while a child component gets its position and scale set instead.
 */
#include "uikit/gloader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "uikit/draw_context.h"
#include "uikit/package.h"
#include "uikit/package_desc.h"

namespace uikit {

void GLoader::SetURL(const std::string& url) {
    // The url is kept even when loading fails, so setting the same one again does not retry; set
    // another url or an empty one first.
    if (url == url_) return;
    ClearContent();
    url_ = url;
    if (url.empty()) return;
    if (url.rfind("ui://", 0) == 0) {
        std::string pkg, res;
        UIPackage* p = UIPackage::ParseURL(url, pkg, res) ? UIPackage::GetByName(pkg) : nullptr;
        if (!p) {
            engine::Log::Warn("ui: loader '{}': package of '{}' is not added", name(), url);
            return;
        }
        if (const ImageResDesc* img = p->FindImage(res)) {
            texture_ = img->texture;
            scale9_ = img->scale9;
            radius_ = img->radius;
            imageColor_ = img->color;
            solid_ = !texture_;
            contentSize_ = img->size;
        } else if (GObject* o = UIPackage::CreateObject(pkg, res)) {
            GComponent* com = o->asCom();
            if (!com) {
                // The UI service owns created objects, so an unused one would stay alive if merely
                // dropped.
                o->Dispose();
                return;
            }
            content_ = engine::Handle<GComponent>(com);
            contentSize_ = com->size();
            AddChild(com);
        } else {
            return;  // CreateObject logged it
        }
    } else {
        texture_ = engine::Resources::Load<engine::Texture>(url);
        if (!texture_) {
            engine::Log::Warn("ui: loader '{}': cannot load '{}'", name(), url);
            return;
        }
        contentSize_ = Vec2(texture_->size());
    }
    UpdateLayout();
    NoteGearChange(GearType::Icon);
}

void GLoader::ClearContent() {
    if (GComponent* c = content_.Get()) c->Dispose();
    content_ = nullptr;
    texture_.reset();
    scale9_.reset();
    radius_ = 0;
    solid_ = false;
    imageColor_ = Color(1);
    contentSize_ = Vec2(0);
    contentBox_ = {};
}

void GLoader::SetFill(LoaderFill f) {
    fill_ = f;
    UpdateLayout();
}

void GLoader::SetAlign(AlignType a) {
    align_ = a;
    UpdateLayout();
}

void GLoader::SetVerticalAlign(VertAlignType a) {
    valign_ = a;
    UpdateLayout();
}

void GLoader::SetAutoSize(bool on) {
    autoSize_ = on;
    UpdateLayout();
}

void GLoader::SetColor(Color c) {
    color_ = c;
    NoteGearChange(GearType::Color);
}

void GLoader::SetFillAmount(float a) {
    // NaN passes through std::clamp unchanged, hence the finite check; infinities also become 0.
    fillAmount_ = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 0.0f;
}

void GLoader::HandleSizeChanged() {
    UpdateLayout();
}

void GLoader::UpdateLayout() {
    // SetSize below can re-enter through HandleSizeChanged; the flag stops that recursion, and the
    // outer pass goes on with the new size.
    if (updating_) return;
    updating_ = true;
    Vec2 cs = contentSize_;
    if (autoSize_ && cs.x > 0 && cs.y > 0) SetSize(cs);
    Vec2 box = size();
    Vec2 s(1, 1);
    // Empty content or an empty box keeps scale 1, which avoids dividing by zero. For 100x50
    // content in a 200x200 box, sx is 2 and sy is 4: Scale shows 200x100, ScaleNoBorder 400x200.
    if (cs.x > 0 && cs.y > 0 && box.x > 0 && box.y > 0) {
        float sx = box.x / cs.x, sy = box.y / cs.y;
        switch (fill_) {
            case LoaderFill::None:
                break;
            case LoaderFill::Scale:
                s = Vec2(std::min(sx, sy));
                break;
            case LoaderFill::ScaleMatchHeight:
                s = Vec2(sy);
                break;
            case LoaderFill::ScaleMatchWidth:
                s = Vec2(sx);
                break;
            case LoaderFill::ScaleFree:
                s = Vec2(sx, sy);
                break;
            case LoaderFill::ScaleNoBorder:
                s = Vec2(std::max(sx, sy));
                break;
        }
    }
    Vec2 shown = cs * s;
    Vec2 at(0, 0);
    // Offsets turn negative when the content exceeds the box: 400 wide centred in 200 starts at
    // -100, overflowing equally on both sides.
    if (align_ == AlignType::Center) at.x = (box.x - shown.x) * 0.5f;
    if (align_ == AlignType::Right) at.x = box.x - shown.x;
    if (valign_ == VertAlignType::Middle) at.y = (box.y - shown.y) * 0.5f;
    if (valign_ == VertAlignType::Bottom) at.y = box.y - shown.y;
    contentBox_ = {at.x, at.y, shown.x, shown.y};
    if (GComponent* c = content_.Get()) {
        c->SetXY(at.x, at.y);
        c->SetScale(s);
    }
    updating_ = false;
}

void GLoader::Draw(DrawContext& dc) const {
    if (content_ || (!texture_ && !solid_)) return;
    // The two tints multiply, so the loader's colour survives a change of url while the image's
    // own is reset.
    Color c = color_ * imageColor_;
    DrawImageContent(dc, contentBox_, texture_, scale9_, radius_, c, fillMethod_, fillOrigin_,
                     fillAmount_);
}

GObject* GLoader::HitTest(Vec2 local) {
    return GComponent::HitTest(local);
}

void GLoader::OnDisposing() {
    content_ = nullptr;  // disposed with the children
    GComponent::OnDisposing();
}

}  // namespace uikit
