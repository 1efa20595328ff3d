#pragma once
// The defeat screen: after a lost fight, pays half the lost level's money as a consolation
// (shown without one, it pays nothing); shows the level and offers one button that rebuilds the
// same level and brings the home bar back.
#include "engine/core/object.h"
#include "game/ui/framework/ui_base.h"

namespace uikit {
class GButton;
class GTextField;
}  // namespace uikit

namespace game {

class FailWnd : public UIBase {
  public:
    engine::Handle<uikit::GButton> restartBtn;
    engine::Handle<uikit::GTextField> levelTxt;

    // Click handler (public so tests and the autoplay bot can press it like a player).
    void OnClickRestartBtn();

  protected:
    void OnInit() override;
    void DoShowAnimation() override;

  private:
    void BindSome();
    void ShowUI();

    bool restarted_ = false;  // the restart ran in this showing
};

}  // namespace game
