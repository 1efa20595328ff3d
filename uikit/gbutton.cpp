/*
 * Turns presses and clicks into a button's selected and pressed state, and shows that state
 * through its "button" controller. The state setters end in UpdateState, which picks the page from
 * grayed, down_ and selected_. Selection is also tied to a page of a parent's controller:
 * selecting the button moves that controller, and a page change there comes back through
 * HandleParentControllerChanged.
 */
#include "uikit/gbutton.h"

#include "uikit/controller.h"
#include "uikit/gloader.h"
#include "uikit/gtextfield.h"

namespace uikit {

void GButton::SetTitle(const std::string& t) {
    title_ = t;
    if (GObject* o = FindChild("title")) o->SetText(t);
    NoteGearChange(GearType::Text);
}

void GButton::SetIcon(const std::string& url) {
    icon_ = url;
    if (GObject* o = FindChild("icon")) o->SetIcon(url);
    NoteGearChange(GearType::Icon);
}

void GButton::SetSelected(bool on) {
    if (mode_ == ButtonMode::Common) on = false;
    if (on == selected_) return;
    // Stored before the related controller moves, so the page change coming back finds this button
    // already matching and does nothing more.
    selected_ = on;
    UpdateState();
    // A related button selects its page; the others of its group follow the controller.
    if (selected_ && !relatedController_.empty() && parent())
        if (Controller* c = parent()->FindController(relatedController_))
            if (c->HasPage(relatedPage_)) c->SetSelectedPage(relatedPage_);
}

void GButton::SetMode(ButtonMode m) {
    mode_ = m;
    if (m == ButtonMode::Common && selected_) {
        selected_ = false;
        UpdateState();
    }
}

void GButton::SetRelatedController(std::string controller, std::string page) {
    relatedController_ = std::move(controller);
    relatedPage_ = std::move(page);
    // Without a parent only the names are kept; the mode and the selection then stay as they are.
    if (relatedController_.empty() || !parent()) return;
    if (Controller* c = parent()->FindController(relatedController_)) {
        if (mode_ == ButtonMode::Common) mode_ = ButtonMode::Radio;
        // Written directly because SetSelected would push a page to the controller, while here the
        // button has to follow it.
        selected_ = c->selectedPage() == relatedPage_;
        UpdateState();
    }
}

void GButton::SetupFromChildren() {
    // A title or icon already set on the button wins; otherwise the child's own value is adopted.
    if (GObject* t = FindChild("title")) {
        if (title_.empty())
            title_ = t->text();
        else
            t->SetText(title_);
    }
    if (GObject* i = FindChild("icon")) {
        if (icon_.empty())
            icon_ = i->icon();
        else
            i->SetIcon(icon_);
    }
    UpdateState();
}

// The answer is the button itself, never the child under the point, so the whole button takes the
// press.
GObject* GButton::HitTest(Vec2 local) {
    if (!MaskAdmits(local)) return nullptr;
    if (Rect{0, 0, width(), height()}.Contains(local)) return this;
    // Children outside the box (a badge) still press the button.
    return HitTestChildren(local) ? this : nullptr;
}

void GButton::HandleGrayedChanged() {
    UpdateState();
}

void GButton::HandleParentControllerChanged(const Controller& c) {
    if (relatedController_.empty() || c.name() != relatedController_) return;
    bool on = c.selectedPage() == relatedPage_;
    if (on != selected_) {
        selected_ = on;
        UpdateState();
    }
}

void GButton::UpdateState() {
    Controller* c = FindController("button");
    if (!c) return;
    std::string page;
    if (grayed()) page = selected_ ? "selectedDisabled" : "disabled";
    // A missing disabled page falls back to the normal ones: a grayed, selected button without
    // "selectedDisabled" shows "down".
    if (page.empty() || !c->HasPage(page)) page = (down_ || selected_) ? "down" : "up";
    if (c->HasPage(page)) c->SetSelectedPage(page);
}

void GButton::PressBegin() {
    down_ = true;
    // The flag keeps a second PressBegin from saving the reduced scale as the original: with 0.9,
    // scale 1 would become 0.81 and PressEnd would restore only 0.9.
    if (downScale_ != 1 && !downScaled_) {
        downScaled_ = true;
        scaleBeforeDown_ = scale();
        SetScale(scaleBeforeDown_ * downScale_);
    }
    UpdateState();
}

// Only the page follows the finger in and out; the press scale stays until PressEnd.
void GButton::PressMove(bool inside) {
    if (inside == down_) return;
    down_ = inside;
    UpdateState();
}

void GButton::PressEnd() {
    down_ = false;
    if (downScaled_) {
        downScaled_ = false;
        SetScale(scaleBeforeDown_);
    }
    UpdateState();
}

void GButton::ClickState() {
    if (!changeStateOnClick) return;
    bool before = selected_;
    if (mode_ == ButtonMode::Check)
        SetSelected(!selected_);
    else if (mode_ == ButtonMode::Radio)
        SetSelected(true);
    // Clicking a Radio button that is already selected changes nothing, so onChanged stays quiet.
    if (selected_ != before) {
        EventContext ctx;
        ctx.sender = ctx.initiator = this;
        onChanged.Call(ctx);
    }
}

void GButton::FireClick() {
    // A listener of onChanged may dispose the button, so the handle is checked before onClick is
    // touched.
    engine::Handle<GObject> self(this);
    ClickState();
    if (!self) return;
    EventContext ctx;
    ctx.sender = ctx.initiator = this;
    onClick.Call(ctx);
}

}  // namespace uikit
