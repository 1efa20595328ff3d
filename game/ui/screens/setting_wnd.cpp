/*
 * Binds the dialog's four buttons and keeps the two switch buttons on the page that matches their
 * state. Each showing reads the sound state into mVoice and then draws both pages; a click on a
 * switch changes the state first and calls ShowUI after it, so the page follows the state and is
 * not toggled by itself.
 */
#include "game/ui/screens/setting_wnd.h"

#include <filesystem>
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/local_data.h"
#include "game/core/music_manager.h"
#include "game/ui/framework/bind_child.h"
#include "game/ui/framework/window_manager.h"
#include "uikit/controller.h"
#include "uikit/gbutton.h"
#include "uikit/gcomponent.h"
#include "uikit/gtextfield.h"

namespace game {

namespace {
void SelectPage(uikit::GButton* btn, int page) {
    if (!btn) return;
    if (uikit::Controller* c = btn->GetController("c1")) c->SetSelectedIndex(page);
}
}  // namespace

void SettingWnd::OnInit() {
    UIBase::OnInit();
    BindSome();
}

void SettingWnd::BindSome() {
    Animcom = engine::Handle<uikit::GComponent>(ChildCom(contentPane(), "AnimCom"));
    CloseBtn = BindChild<uikit::GButton>(Animcom.Get(), "Close_Btn");
    VirabeBtn = BindChild<uikit::GButton>(Animcom.Get(), "Vibrate_Btn");
    VoiceBtn = BindChild<uikit::GButton>(Animcom.Get(), "Sound_Btn");
    PrivacyBtn = BindChild<uikit::GButton>(Animcom.Get(), "n10");
    versionTxt = BindChild<uikit::GTextField>(Animcom.Get(), "Version_Text");
    if (auto* b = CloseBtn.Get()) b->onClick.Add(this, &SettingWnd::OnClickCloseBtn);
    if (auto* b = VirabeBtn.Get()) b->onClick.Add(this, &SettingWnd::OnClickVirabeBtn);
    if (auto* b = VoiceBtn.Get()) b->onClick.Add(this, &SettingWnd::OnClickVoiceBtn);
    if (auto* b = PrivacyBtn.Get()) b->onClick.Add(this, &SettingWnd::OnClickPrivacyBtn);
}

void SettingWnd::DoShowAnimation() {
    // Folds the stored number into the two values the click handler flips between: 1, or no entry
    // yet, gives 1, and anything else gives -1. It must come before ShowUI, which picks the sound
    // page from mVoice.
    mVoice = engine::Prefs::GetInt("ActiveBgm", 1) == 1 ? 1 : -1;
    ShowUI();
    UIBase::DoShowAnimation();
}

void SettingWnd::OnShown() {
    UIBase::OnShown();
    if (auto* t = versionTxt.Get()) t->SetText("Version: 1.0.1");
}

void SettingWnd::OnHide() {
    UIBase::OnHide();
}

void SettingWnd::ShowUI() {
    // The stored switch reads 0 or 1 (anything else is clamped), so it is always a valid page.
    SelectPage(VirabeBtn.Get(), LocalData::Instance().Virabe());
    // Page 0 is the "on" look and page 1 the "off" look, so mVoice -1 selects page 1.
    SelectPage(VoiceBtn.Get(), mVoice == 1 ? 0 : 1);
}

void SettingWnd::OnClickCloseBtn() {
    MusicManager::Instance().PlaySound("ui_click");
    // Close under the name this dialog was opened with ("SetCom" from the home bar).
    WindowManager::Instance().CloseWnd(name());
}

void SettingWnd::OnClickVirabeBtn() {
    MusicManager::Instance().PlaySound("ui_click");
    LocalData& d = LocalData::Instance();
    // 0 means vibration is on: the victory screen buzzes only at 0.
    d.SetVirabe(d.Virabe() == 0 ? 1 : 0);
    ShowUI();
}

void SettingWnd::OnClickVoiceBtn() {
    // Asked for before the flip, so the click still falls under the old setting: heard when
    // switching off, not when switching on.
    MusicManager::Instance().PlaySound("ui_click");
    mVoice = mVoice == 1 ? -1 : 1;
    MusicManager::Instance().ActiveBGM(mVoice == 1);
    // Through the switch, so looping effects stop too when sound goes off.
    MusicManager::Instance().ActiveSound(mVoice == 1);
    ShowUI();
}

void SettingWnd::OnClickPrivacyBtn() {
    MusicManager::Instance().PlaySound("ui_click");
    engine::Log::Info("隐私政策");
}

}  // namespace game
