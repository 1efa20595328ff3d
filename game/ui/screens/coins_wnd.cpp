/*
 * Binds the two buttons of the coins window and handles their clicks. The video click asks for a
 * rewarded ad with RewardSucCallBack as a callback, then sends the analytics event itself, so that
 * event counts requests and not payouts. The callback is static and touches only LocalData and the
 * event manager, so it needs no live window.
 */
#include "game/ui/screens/coins_wnd.h"

#include <string>

#include "engine/core/log.h"
#include "game/bridge/app_lovin_android_sdk.h"
#include "game/bridge/umeng_sdk.h"
#include "game/core/event_manager.h"
#include "game/core/local_data.h"
#include "game/core/music_manager.h"
#include "game/ui/framework/bind_child.h"
#include "game/ui/framework/window_manager.h"
#include "uikit/gbutton.h"

namespace game {

void CoinsWnd::OnInit() {
    // Must run first: BindSome looks for the buttons in AnimCom, which the base call fills.
    UIBase::OnInit();
    BindSome();
}

void CoinsWnd::BindSome() {
    // The buttons pop with the panel.
    uikit::GComponent* panel = AnimCom ? AnimCom.Get() : contentPane();
    CloseBtn = BindChild<uikit::GButton>(panel, "offBtn");
    VideoBtn = BindChild<uikit::GButton>(panel, "n14");
    if (auto* b = CloseBtn.Get()) b->onClick.Add(this, &CoinsWnd::OnClickCloseBtn);
    if (auto* b = VideoBtn.Get()) b->onClick.Add(this, &CoinsWnd::OnClickVideoBtn);
}

void CoinsWnd::OnClickCloseBtn() {
    MusicManager::Instance().PlaySound("ui_click");
    WindowManager::Instance().CloseWnd(wnd::CoinsUI.resName);
}

void CoinsWnd::OnClickVideoBtn() {
    MusicManager::Instance().PlaySound("ui_click");
    AppLovinAndroidSDK::Instance().ShowRewardedAd([] { CoinsWnd::RewardSucCallBack(); }, {});
    std::string level;
    // The emptiness test guards param[0]. A first value that is not a string leaves level empty,
    // and the event is still sent.
    if (param.empty() || !std::holds_alternative<std::string>(param[0]))
        engine::Log::Info("coins: opened without a level text; the video event carries none");
    else
        level = std::get<std::string>(param[0]);
    if (UmengSDK* sdk = UmengSDK::Instance.Get())
        sdk->EventObjectPair("Videos", "AddCoinsAD", engine::JavaArg(level));
    else
        engine::Log::Info("coins: no analytics object; the video event is dropped");
}

void CoinsWnd::RewardSucCallBack() {
    // The money is added before the event goes out, so a listener that reads the balance finds the
    // reward included.
    LocalData::Instance().AddMoney(kReward);
    EventManager::Instace().EmitEvent(EventKey::RefreshMoney, {});
}

}  // namespace game
