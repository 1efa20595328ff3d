#pragma once
// The settings dialog: vibration and sound switches, a privacy button, the version text and a
// close button; the switches are stored at once.
#include "game/ui/framework/ui_base.h"

namespace uikit {
class GButton;
class GTextField;
}  // namespace uikit

namespace game {

class SettingWnd : public UIBase {
  public:
    engine::Handle<uikit::GComponent> Animcom;
    engine::Handle<uikit::GButton> CloseBtn, VirabeBtn, VoiceBtn, PrivacyBtn;
    engine::Handle<uikit::GTextField> versionTxt;
    int mVoice = 1;

    void OnClickCloseBtn();
    void OnClickVirabeBtn();
    void OnClickVoiceBtn();
    void OnClickPrivacyBtn();

  protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void DoShowAnimation() override;

  private:
    void BindSome();
    void ShowUI();
};

}  // namespace game
