#pragma once
// The legacy loading bar: counts 0 to 100 % in one second, then disposes itself, so the next
// opening makes a new window.
#include "game/ui/framework/ui_base.h"

namespace uikit {
class GProgressBar;
class GTextField;
}  // namespace uikit

namespace game {

class LoadingWnd : public UIBase {
  public:
    static constexpr float kDuration = 1.0f;

    engine::Handle<uikit::GProgressBar> Prog;
    engine::Handle<uikit::GTextField> Txt;

  protected:
    void OnInit() override;
    void OnShown() override;

  private:
    void ShowUI();
};

}  // namespace game
