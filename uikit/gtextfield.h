#pragma once
// GTextField: one or more lines of text in a font, size, colour and alignment, with an
// optional outline. Texts may hold template variables ("Lv.{Lv=1}", see text_template.h):
// SetVar(name, value) collects values and FlushVars() shows them.
//
// Auto-size: Both sizes the field to its text, Height keeps the width and wraps, None keeps
// the box (wrapping unless single-line), Shrink lowers the font until the text fits the box.
#include <map>
#include <string>

#include "uikit/gobject.h"
#include "uikit/text_layout.h"

namespace uikit {

enum class AutoSizeType { None, Both, Height, Shrink };

class GTextField : public GObject {
  public:
    ObjectType type() const override { return ObjectType::Text; }

    // The text as set (the template, when variables are on).
    std::string text() const override { return text_; }
    void SetText(const std::string& t) override;
    // What is shown: the text with its variables filled in.
    const std::string& displayText() const { return shown_; }

    const TextFormat& textFormat() const { return format_; }
    void SetTextFormat(const TextFormat& f);
    float fontSize() const { return format_.size; }
    void SetFontSize(float s);
    Color color() const override { return format_.color; }
    void SetColor(Color c) override;
    AlignType align() const { return format_.align; }
    void SetAlign(AlignType a);
    VertAlignType verticalAlign() const { return format_.valign; }
    void SetVerticalAlign(VertAlignType a);
    float outline() const { return format_.outline; }
    Color outlineColor() const { return format_.outlineColor; }
    void SetOutline(float size, Color c);

    AutoSizeType autoSize() const { return autoSize_; }
    void SetAutoSize(AutoSizeType a);
    bool singleLine() const { return singleLine_; }
    void SetSingleLine(bool on);

    // Template variables. SetVar turns them on; the shown text changes at FlushVars.
    bool templateVars() const { return templateVars_; }
    void SetTemplateVars(bool on);
    GTextField& SetVar(const std::string& name, const std::string& value);
    void FlushVars();

    // Size of the laid-out text in UI units (the box for auto-size).
    Vec2 textSize();

  protected:
    void HandleSizeChanged() override;
    void Draw(DrawContext& dc) const override;

  private:
    void Refresh();
    const TextLayout& Layout() const;

    std::string text_;
    std::string shown_;
    TextFormat format_;
    AutoSizeType autoSize_ = AutoSizeType::Both;
    bool singleLine_ = false;
    bool templateVars_ = false;
    bool sizing_ = false;
    std::map<std::string, std::string> vars_;
    // Laid out on demand; valid until the text, format or box changes.
    mutable TextLayout layout_;
    mutable bool layoutValid_ = false;
    mutable float shrinkScale_ = 1;
};

}  // namespace uikit
