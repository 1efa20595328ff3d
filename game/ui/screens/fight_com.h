#pragma once
// The fight HUD: a health bar over each fighter's head, a small statistics panel for each
// pinned to the screen (the boss's at the top, the player's at the bottom, by the package's
// relations), and damage numbers that pop over a bar when a blow lands. It reads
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
    int liveDamageItems() const { return int(mLive.size()); }
    bool listening() const { return mListening; }

  protected:
    void OnInit() override;
    void OnHide() override;
    // The health bars follow the fighters' heads (the camera may still be moving).
    void OnUpdate() override;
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
    // Moves a new damage number up until it is clear of the ones showing.
    void StackClear(uikit::GComponent* item);
    bool mListening = false;
    std::vector<engine::Handle<uikit::GComponent>> mLive;  // damage numbers showing now
    // World height above each fighter's feet where its bar stands, taken at show.
    float mBossTop = 0, mPlayerTop = 0;
};

}  // namespace game
