/*
 * Runs one tween from 0 to 100 at each showing, which drives both the bar and the percentage text,
 * and disposes the window when it completes.
 */
#include "game/ui/screens/loading_wnd.h"

#include <string>

#include "engine/tween/tweens.h"
#include "game/ui/framework/bind_child.h"
#include "game/ui/framework/window_manager.h"
#include "uikit/gprogressbar.h"
#include "uikit/gtextfield.h"

namespace game {

void LoadingWnd::OnInit() {
    UIBase::OnInit();
    // After the base looked up "bg" and "AnimCom": shown without the pop.
    IsAnim = false;
    Prog = BindChild<uikit::GProgressBar>(contentPane(), "n3");
    Txt = BindChild<uikit::GTextField>(contentPane(), "n2");
}

void LoadingWnd::OnShown() {
    UIBase::OnShown();
    ShowUI();
}

void LoadingWnd::ShowUI() {
    // A count left from an earlier showing would write to the same bar and dispose the window
    // early. It is found here because the tween below has this window as its target.
    engine::Tweens::Kill(this);
    engine::Tweens::To(0.0f, 100.0f, kDuration)
        .SetTarget(this)
        .OnUpdate([this](float v) {
            if (auto* p = Prog.Get()) p->SetValue(v);
            if (auto* t = Txt.Get()) t->SetText(std::to_string(int(v)) + "%");
        })
        .OnComplete([] { WindowManager::Instance().DisposeWnd(wnd::LoadingUI.resName); });
}

}  // namespace game
