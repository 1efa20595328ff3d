#pragma once
// The game scene's touch surface: a full-screen area under the other windows that turns
// touches into line drawing and, during a fight, into sword strikes.
#include "game/ui/framework/ui_base.h"
#include "uikit/ggraph.h"

namespace game {

class TouchWnd : public UIBase {
  public:
    engine::Handle<uikit::GGraph> TouchBG;

    void OnTouchBegin();
    void OnTouchEnd();

  protected:
    void OnInit() override;

  private:
    void BindSome();
};

}  // namespace game
