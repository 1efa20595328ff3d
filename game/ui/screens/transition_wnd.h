#pragma once
// The short full-screen transition shown whenever a window without its own show animation
// comes up: it plays its timeline once and closes itself.
#include "game/ui/framework/ui_base.h"
#include "uikit/transition.h"

namespace game {

class TransitionWnd : public UIBase {
  public:
    uikit::Transition* t0 = nullptr;  // owned by the content pane, which lives as long as this

  protected:
    void OnInit() override;
    void DoShowAnimation() override;

  private:
    void BindSome();
};

}  // namespace game
