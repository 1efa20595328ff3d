/*
 * Turns a text, its format and its auto-size mode into positioned glyphs and draws them. Most
 * setters store a value and go through Refresh, which rebuilds the shown text, drops the cached
 * layout and may resize the field. Alignment and outline changes only drop the layout, while
 * colour and vertical alignment leave it, because Draw reads both each time. Layout rebuilds on
 * demand, so textSize and Draw share one cached result.
 */
#include "uikit/gtextfield.h"

#include <algorithm>
#include <cmath>

#include "uikit/draw_context.h"
#include "uikit/groot.h"
#include "uikit/text_template.h"

namespace uikit {
namespace {

float CurrentPixelsPerUnit() {
    GRoot* r = GRoot::Current();
    return r ? r->contentScaleFactor() : 1.0f;
}

}  // namespace

void GTextField::SetText(const std::string& t) {
    text_ = t;
    Refresh();
    NoteGearChange(GearType::Text);
}

void GTextField::SetTextFormat(const TextFormat& f) {
    format_ = f;
    // The negated comparison also catches NaN, which fails every comparison. A bad size becomes 24
    // here, whereas SetFontSize ignores it and keeps the old one.
    if (!(format_.size > 0) || !std::isfinite(format_.size)) format_.size = 24;
    Refresh();
}

void GTextField::SetFontSize(float s) {
    if (!(s > 0) || !std::isfinite(s)) return;
    format_.size = s;
    Refresh();
}

void GTextField::SetColor(Color c) {
    format_.color = c;
    NoteGearChange(GearType::Color);
}

void GTextField::SetAlign(AlignType a) {
    format_.align = a;
    layoutValid_ = false;
}

void GTextField::SetVerticalAlign(VertAlignType a) {
    format_.valign = a;
}

void GTextField::SetOutline(float size, Color c) {
    format_.outline = std::max(0.0f, size);
    format_.outlineColor = c;
    layoutValid_ = false;
}

void GTextField::SetAutoSize(AutoSizeType a) {
    autoSize_ = a;
    Refresh();
}

void GTextField::SetSingleLine(bool on) {
    singleLine_ = on;
    Refresh();
}

void GTextField::SetTemplateVars(bool on) {
    if (on == templateVars_) return;
    templateVars_ = on;
    Refresh();
}

// Only stores the value, so a chain of calls costs one layout at FlushVars. Any other Refresh
// shows the stored values too.
GTextField& GTextField::SetVar(const std::string& name, const std::string& value) {
    templateVars_ = true;
    vars_[name] = value;
    return *this;
}

void GTextField::FlushVars() {
    Refresh();
}

void GTextField::Refresh() {
    shown_ = templateVars_ ? ApplyTemplate(text_, vars_) : text_;
    layoutValid_ = false;
    if (autoSize_ == AutoSizeType::Both || autoSize_ == AutoSizeType::Height) {
        Vec2 s = textSize();
        // While this is set, HandleSizeChanged returns at once, so the field's own resize neither
        // drops the layout just measured nor enters Refresh again.
        sizing_ = true;
        if (autoSize_ == AutoSizeType::Both)
            SetSize(std::ceil(s.x), std::ceil(s.y));
        else
            SetHeight(std::ceil(s.y));
        sizing_ = false;
    }
}

void GTextField::HandleSizeChanged() {
    if (sizing_) return;
    layoutValid_ = false;
    // A new width can move the line breaks, so the height has to be measured again.
    if (autoSize_ == AutoSizeType::Height) Refresh();
}

Vec2 GTextField::textSize() {
    return Layout().size;
}

const TextLayout& GTextField::Layout() const {
    float ppu = CurrentPixelsPerUnit();
    // The pixel scale is part of the cache check: a changed content scale forces a new layout
    // without any setter being called.
    if (layoutValid_ && layout_.pixelsPerUnit == ppu) return layout_;
    bool wrap = !singleLine_ && autoSize_ != AutoSizeType::Both;
    float maxWidth = wrap ? width() : 0;
    TextFormat f = format_;
    shrinkScale_ = 1;
    layout_ = LayoutText(f, shown_, maxWidth, ppu);
    if (autoSize_ == AutoSizeType::Shrink && width() > 0 && height() > 0) {
        // Smaller fonts until the text fits the box (a few steps are enough).
        for (int i = 0; i < 4; ++i) {
            Vec2 s = layout_.size;
            // Takes the tighter of the two ratios: text 125 wide in a box 100 wide gives 0.8, so
            // size 24 becomes 19.2. Later factors multiply into shrinkScale_, and format_.size
            // keeps the requested size.
            float k = std::min(s.x > width() ? width() / s.x : 1.0f,
                               s.y > height() ? height() / s.y : 1.0f);
            if (k >= 0.999f) break;
            shrinkScale_ *= k;
            f.size = format_.size * shrinkScale_;
            layout_ = LayoutText(f, shown_, maxWidth, ppu);
        }
    }
    layoutValid_ = true;
    return layout_;
}

void GTextField::Draw(DrawContext& dc) const {
    const TextLayout& l = Layout();
    if (l.glyphs.empty()) return;
    Vec2 off(0, 0);
    // Offsets move the whole text block: 60 wide in a field of 100 starts at 20. Text wider than
    // the field gets a negative offset.
    if (format_.align == AlignType::Center) off.x = (width() - l.size.x) * 0.5f;
    if (format_.align == AlignType::Right) off.x = width() - l.size.x;
    if (format_.valign == VertAlignType::Middle) off.y = (height() - l.size.y) * 0.5f;
    if (format_.valign == VertAlignType::Bottom) off.y = height() - l.size.y;
    for (const auto& g : l.glyphs) {
        if (g.page < 0 || g.page >= int(l.pages.size())) continue;
        Rect box{g.box.x + off.x, g.box.y + off.y, g.box.w, g.box.h};
        dc.Image(box, l.pages[size_t(g.page)], g.uv,
                 g.outline ? format_.outlineColor : format_.color);
    }
}

}  // namespace uikit
