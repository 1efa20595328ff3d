#pragma once
// The base of every screen: a dimming background ("bg") fades while the main panel
// ("AnimCom") pops with an overshoot or fades; hiding runs the same backwards. A window without
// that animation opens the short full-screen transition overlay when shown. A second hide while
// a hide animation runs is ignored.
#include "engine/core/object.h"
#include "game/core/value.h"
#include "uikit/window.h"

namespace game {

class UIBase : public uikit::Window {
  public:
    UIBase() = default;

    // Parameters of the latest opening that brought any.
    Values param;

    engine::Handle<uikit::GObject> bgGtaph;
    engine::Handle<uikit::GComponent> AnimCom;
    bool IsAnim = true;
    int AnimType = 1;  // 1: the panel pops; 2: it fades
    bool isOpcity = true;
    bool isCanClick = true;
    bool isTrans = false;
    float mSpeed = 0.3f;

    // Running its hide animation (still on the stage, leaving soon).
    bool isHiding() const { return IsAnim && !isCanClick && isShowing(); }
    // Stops a running hide at once so the window can be shown afresh.
    void AbortHide();

  protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void DoShowAnimation() override;
    void DoHideAnimation() override;

  private:
    void ShowAnim();
    void HideAnim();
    void Animate(bool showing);
    void KillAnimTweens();
};

}  // namespace game
