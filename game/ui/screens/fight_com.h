#pragma once
// The fight HUD: a health bar and a small statistics panel for each fighter, placed over the
// characters when shown, and damage numbers that pop over a bar when a blow lands. It reads
// the fighters directly and hears of changes through four bus events while it is shown.
#include <vector>

#include "game/core/value.h"
#include "game/ui/framework/ui_base.h"

namespace uikit {
class GImage;
class GProgressBar;
class GTextField;
}  // namespace uikit

namespace game {

class FightCom : public UIBase {
  public:
    engine::Handle<uikit::GComponent> BossCom, PlayerCom;
    engine::Handle<uikit::GProgressBar> BossBar, PlayerBar;
    engine::Handle<uikit::GTextField> bossHp, playerHp, bossSpeed, bossDamage, playerSpeed,
        playerDamage;
    engine::Handle<uikit::GImage> bossBloodImg, playerBloodImg;
    float BossHp = 0;
    float PlayerHp = 0;
    std::vector<engine::Handle<uikit::GComponent>> damageList;

    void HideBossCom(const Values& param);
    void HidePlayerCom(const Values& param);
    void RefreshBossHp(const Values& param);
    void RefreshPlayerHp(const Values& param);
    uikit::GComponent* GetOneDamageItem();
    void RecycleDamageItem(uikit::GComponent* item);

    // Damage numbers on screen now (for tests and the benchmark).
    int liveDamageItems() const { return mLiveItems; }
    bool listening() const { return mListening; }

  protected:
    void OnInit() override;
    void OnHide() override;
    void DoShowAnimation() override;
    void DoHideAnimation() override;

  private:
    void BindSome();
    void ShowUI();
    void SetComPos();
    void Listen(bool on);
    // One side's health change: the fill jumps, the bar and number run down after 0.3 s.
    void Refresh(uikit::GProgressBar* bar, uikit::GImage* fill, uikit::GTextField* text, double hp,
                 float full, int strikerDamage);
    bool mListening = false;
    int mLiveItems = 0;
};

}  // namespace game
