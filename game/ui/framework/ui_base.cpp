#include "game/ui/framework/ui_base.h"

#include "engine/tween/tweens.h"
#include "game/ui/framework/window_manager.h"
#include "uikit/gcomponent.h"

namespace game {

using engine::Ease;
using engine::Tweens;

void UIBase::OnInit() {
    uikit::Window::OnInit();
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
}

void UIBase::OnHide() {
    uikit::Window::OnHide();
    isCanClick = true;
}

void UIBase::DoShowAnimation() {
    if (IsAnim) {
        ShowAnim();
        return;
    }
    if (isOpcity) WindowManager::Instance().OpenWnd("TipsPackage", "TransitionUI", WndLayer::Tip);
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
    KillAnimTweens();
    HideImmediately();
}

void UIBase::ShowAnim() {
    KillAnimTweens();
    if (uikit::GObject* bg = bgGtaph.Get()) {
        bg->SetAlpha(0);
        bg->TweenFade(1, mSpeed);
    }
    uikit::GComponent* panel = AnimCom.Get();
    if (!panel) {  // a component without its panel: nothing to animate, show at once
        uikit::Window::DoShowAnimation();
        return;
    }
    engine::Handle<UIBase> self(this);
    auto done = [self] {
        if (UIBase* w = self.Get()) w->uikit::Window::DoShowAnimation();
    };
    if (AnimType == 2) {
        panel->SetAlpha(0);
        panel->TweenFade(1, mSpeed).OnComplete(done);
    } else if (AnimType == 1) {
        panel->SetPivot(0.5f, 0.5f);
        panel->SetScale(0, 0);
        engine::Handle<uikit::GComponent> p(panel);
        Tweens::To(0.0f, 1.0f, mSpeed)
            .SetEase(Ease::OutBack)
            .SetTarget(panel)
            .OnUpdate([p](float v) {
                if (auto* c = p.Get()) c->SetScale(v, v);
            })
            .OnComplete(done);
    } else {
        done();
    }
}

void UIBase::HideAnim() {
    KillAnimTweens();
    if (uikit::GObject* bg = bgGtaph.Get()) {
        bg->SetAlpha(1);
        bg->TweenFade(0, mSpeed * 2);
    }
    uikit::GComponent* panel = AnimCom.Get();
    engine::Handle<UIBase> self(this);
    auto done = [self] {
        if (UIBase* w = self.Get()) w->uikit::Window::DoHideAnimation();
    };
    if (!panel) {
        done();
        return;
    }
    if (AnimType == 2) {
        panel->SetAlpha(1);
        panel->TweenFade(0, mSpeed * 2).OnComplete(done);
    } else if (AnimType == 1) {
        panel->SetPivot(0.5f, 0.5f);
        panel->SetScale(1, 1);
        engine::Handle<uikit::GComponent> p(panel);
        Tweens::To(1.0f, 0.0f, mSpeed)
            .SetEase(Ease::InBack)
            .SetTarget(panel)
            .OnUpdate([p](float v) {
                if (auto* c = p.Get()) c->SetScale(v, v);
            })
            .OnComplete(done);
    } else {
        done();
    }
}

}  // namespace game
