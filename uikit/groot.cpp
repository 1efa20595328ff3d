/*
 * Fits the UI to the screen, keeps windows as children of the root and forwards pointer input.
 * Design and screen changes meet in Rescale, which sets scale and size together and notifies the
 * UI service if the size changed. A window counts as shown while the root is its parent, and the
 * window methods check this before acting.
 */
#include "uikit/groot.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "uikit/ui_system.h"
#include "uikit/window.h"

namespace uikit {

GRoot::GRoot() : touch_(std::make_unique<TouchDispatcher>(*this)) {
    SetName("GRoot");
}
GRoot::~GRoot() = default;

GRoot& GRoot::Get() {
    return UiSystem::Get().root();
}

GRoot* GRoot::Current() {
    UiSystem* ui = UiSystem::Current();
    return ui ? &ui->root() : nullptr;
}

void GRoot::SetContentScaleFactor(int designWidth, int designHeight, ScreenMatchMode mode) {
    if (designWidth <= 0 || designHeight <= 0) {
        engine::Log::Warn("ui: design size {} x {} is not positive; content scale unchanged",
                          designWidth, designHeight);
        return;
    }
    design_ = Vec2(float(designWidth), float(designHeight));
    mode_ = mode;
    SyncScreen();
    // SyncScreen returns early when the screen is unchanged, so the new design size or mode needs
    // its own pass.
    Rescale();
}

void GRoot::SyncScreen() {
    // At least one pixel per side keeps the scale positive when the screen reports zero.
    Vec2 s(float(std::max(1, engine::Screen::width())),
           float(std::max(1, engine::Screen::height())));
    if (s == screen_) return;
    screen_ = s;
    Rescale();
}

void GRoot::Rescale() {
    float scale = 1;
    if (design_.x > 0 && design_.y > 0) {
        float sw = screen_.x / design_.x, sh = screen_.y / design_.y;
        switch (mode_) {
            case ScreenMatchMode::MatchWidthOrHeight:
                // For a 1080 x 1920 design on a 540 x 1200 screen the ratios are 0.5 and 0.625.
                // The smaller one wins, and the root becomes 1080 x 2400 units.
                scale = std::min(sw, sh);
                break;
            case ScreenMatchMode::MatchWidth:
                scale = sw;
                break;
            case ScreenMatchMode::MatchHeight:
                scale = sh;
                break;
        }
    }
    if (!(scale > 0)) scale = 1;
    Vec2 oldSize = size();
    SetScale(scale, scale);
    SetSize(screen_ / scale);
    if (size() != oldSize)
        if (UiSystem* ui = UiSystem::Current()) ui->RootResized();
}

void GRoot::ShowWindow(Window* w) {
    if (!w || w->isDisposed()) return;
    if (w->parent() == this) return;  // already on the stage: nothing changes
    AddChild(w);
    engine::Handle<GObject> h(w);
    if (!w->inited_) {
        // Set before the call so that showing the window again from inside OnInit does not
        // initialise it twice.
        w->inited_ = true;
        w->OnInit();
        // OnInit may hide or dispose the window again.
        if (!h || w->parent() != this) return;
    }
    w->DoShowAnimation();
}

void GRoot::HideWindow(Window* w) {
    if (!w || w->parent() != this) return;
    w->DoHideAnimation();
}

void GRoot::HideWindowImmediately(Window* w) {
    if (!w || w->parent() != this) return;
    // Removal comes first, so OnHide sees the window off the stage and a nested hide call does
    // nothing.
    RemoveChild(w);
    w->OnHide();
}

void GRoot::CloseAllWindows() {
    // OnHide may change the children or dispose other windows, so the loop runs over a copied list
    // of handles and skips those that read null.
    std::vector<engine::Handle<GObject>> wins;
    for (Window* w : windows()) wins.emplace_back(w);
    for (auto& h : wins)
        if (GObject* o = h.Get()) HideWindowImmediately(o->asWindow());
}

std::vector<Window*> GRoot::windows() const {
    std::vector<Window*> out;
    for (GObject* c : children())
        if (c->type() == ObjectType::Window) out.push_back(static_cast<Window*>(c));
    return out;
}

Window* GRoot::GetTopWindow() const {
    auto w = windows();
    return w.empty() ? nullptr : w.back();
}

void GRoot::DispatchPointer(PointerKind kind, Vec2 screenPos, int finger) {
    // Flips y to a top-left origin: on a 1200 pixel high screen, 100 from the bottom becomes 1100
    // from the top.
    Vec2 topLeft(screenPos.x, screen_.y - screenPos.y);
    touch_->Dispatch(kind, topLeft, finger);
}

GObject* GRoot::ObjectUnderPoint(Vec2 screenTopLeft) {
    return touch_->HitTest(screenTopLeft);
}

}  // namespace uikit
