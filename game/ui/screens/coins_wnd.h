#pragma once
// The legacy coins offer: a video button that asks the ad bridge for a rewarded ad worth 100
// money, and a close button. The window's first parameter, when given, is the level text the
// analytics event carries.
#include "game/ui/framework/ui_base.h"

namespace uikit {
class GButton;
}

namespace game {

class CoinsWnd : public UIBase {
  public:
    static constexpr int kReward = 100;

    engine::Handle<uikit::GButton> CloseBtn, VideoBtn;

    void OnClickCloseBtn();
    void OnClickVideoBtn();
    // The ad paid out. It pays even when the window has gone since: the player earned it.
    static void RewardSucCallBack();

  protected:
    void OnInit() override;

  private:
    void BindSome();
};

}  // namespace game
