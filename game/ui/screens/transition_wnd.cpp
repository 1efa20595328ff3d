/*
 * Plays the pane's "t0" timeline as soon as the show animation begins, then closes the window
 * under the name it was opened with.
 */
#include "game/ui/screens/transition_wnd.h"

#include "game/ui/framework/window_manager.h"
#include "uikit/gcomponent.h"

namespace game {

void TransitionWnd::OnInit() {
    isTrans = true;
    IsAnim = false;
    UIBase::OnInit();
    BindSome();
}

void TransitionWnd::BindSome() {
    t0 = contentPane() ? contentPane()->GetTransition("t0") : nullptr;
}

void TransitionWnd::DoShowAnimation() {
    UIBase::DoShowAnimation();
    // Copied into the callback, which therefore needs no pointer to this window.
    std::string self = name();
    auto close = [self] { WindowManager::Instance().CloseWnd(self); };
    if (t0)
        t0->Play(close);
    else
        close();  // no timeline: nothing to show, leave at once
}

}  // namespace game
