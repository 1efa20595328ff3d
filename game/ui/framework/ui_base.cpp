/*
 * Runs the show and hide steps that screens share. With IsAnim set, both directions go through
 * Animate, which tweens the background and the panel and calls the uikit::Window step when the
 * panel's tween completes; without it that step is called directly. isCanClick is the shared
 * state: DoHideAnimation clears it, OnShown and OnHide set it again, and isHiding reads it in
 * between.
 */
#include "game/ui/framework/ui_base.h"

#include "engine/tween/tweens.h"
#include "game/core/trace.h"
#include "game/ui/framework/window_manager.h"
#include "uikit/gcomponent.h"

namespace game {

using engine::Ease;
using engine::Tweens;

void UIBase::OnInit() {
    uikit::Window::OnInit();
    // A subclass that wants no animation must clear IsAnim before calling this; both handles then
    // stay empty.
    if (!IsAnim) return;
    uikit::GComponent* pane = contentPane();
    if (!pane) return;
    bgGtaph = engine::Handle<uikit::GObject>(pane->GetChild("bg"));
    uikit::GObject* anim = pane->GetChild("AnimCom");
    AnimCom = engine::Handle<uikit::GComponent>(anim ? anim->asCom() : nullptr);
}

void UIBase::OnShown() {
    uikit::Window::OnShown();
    isCanClick = true;
    Trace::Write("window", {{"name", name()}, {"state", "shown"}});
}

void UIBase::OnHide() {
    uikit::Window::OnHide();
    isCanClick = true;
    Trace::Write("window", {{"name", name()}, {"state", "hidden"}});
}

void UIBase::DoShowAnimation() {
    if (IsAnim) {
        ShowAnim();
        return;
    }
    if (isOpcity) WindowManager::Instance().OpenWnd(wnd::TransitionUI);
    uikit::Window::DoShowAnimation();
}

void UIBase::DoHideAnimation() {
    if (!IsAnim) {
        uikit::Window::DoHideAnimation();
        return;
    }
    if (!isCanClick) return;
    isCanClick = false;
    HideAnim();
}

void UIBase::KillAnimTweens() {
    // A new animation replaces the old one, so a window reopened mid-hide ends fully shown.
    if (bgGtaph) Tweens::Kill(bgGtaph.Get());
    if (AnimCom) Tweens::Kill(AnimCom.Get());
}

void UIBase::AbortHide() {
    if (!isHiding()) return;
    // The tweens go first, so none of them goes on changing a window that has already been hidden.
    KillAnimTweens();
    HideImmediately();
}

void UIBase::ShowAnim() {
    Animate(true);
}
void UIBase::HideAnim() {
    Animate(false);
}

// Showing: background and panel go 0 -> 1 in mSpeed (the pop overshoots). Hiding runs the same
// backwards; fades take twice as long, the pop does not.
void UIBase::Animate(bool showing) {
    KillAnimTweens();
    const float from = showing ? 0.0f : 1.0f, to = 1.0f - from;
    const float fadeTime = showing ? mSpeed : mSpeed * 2;
    if (uikit::GObject* bg = bgGtaph.Get()) {
        bg->SetAlpha(from);
        bg->TweenFade(to, fadeTime);
    }
    // The tween can outlive the window, so the callback holds a handle and does nothing once the
    // window is gone.
    engine::Handle<UIBase> self(this);
    auto done = [self, showing] {
        UIBase* w = self.Get();
        if (!w) return;
        if (showing)
            w->uikit::Window::DoShowAnimation();
        else
            w->uikit::Window::DoHideAnimation();
    };
    uikit::GComponent* panel = AnimCom.Get();
    if (!panel) {  // a component without its panel: nothing to animate
        done();
        return;
    }
    // The panel's tween carries the completion, so it decides when the window finishes: at mSpeed
    // 0.3 a pop hide ends after 0.3 s, though the background's fade was given 0.6 s.
    if (AnimType == 2) {
        panel->SetAlpha(from);
        panel->TweenFade(to, fadeTime).OnComplete(done);
    } else if (AnimType == 1) {
        panel->SetPivot(0.5f, 0.5f);
        panel->SetScale(from, from);
        engine::Handle<uikit::GComponent> p(panel);
        Tweens::To(from, to, mSpeed)
            .SetEase(showing ? Ease::OutBack : Ease::InBack)
            .SetTarget(panel)
            .OnUpdate([p](float v) {
                if (auto* c = p.Get()) c->SetScale(v, v);
            })
            .OnComplete(done);
    } else {
        // Any other AnimType leaves the panel as it is and finishes at once.
        done();
    }
}

}  // namespace game
