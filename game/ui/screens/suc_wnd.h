#pragma once
// The victory screen. Showing it after a won fight settles the level (the level number
// advances, money is paid, the gem reward is owed); shown without one it pays nothing. Then
// one of two buttons pays the gem reward, plainly or times the multiplier under a swinging
// pointer, a burst of gems flies to the gem icon, and half a second after the last-started gem
// lands the screen closes, the next level is built and the home bar returns.
#include <vector>

#include "engine/core/object.h"
#include "game/ui/framework/ui_base.h"
#include "uikit/geometry.h"

namespace uikit {
class GButton;
class GImage;
class GLoader;
class GTextField;
class Transition;
}  // namespace uikit

namespace game {

class SucWnd : public UIBase {
  public:
    engine::Handle<uikit::GButton> doubleBtn, claimBtn;
    engine::Handle<uikit::GTextField> levelTxt, rewardTxt;
    engine::Handle<uikit::GLoader> gemImg;
    engine::Handle<uikit::GImage> pointer;
    engine::Handle<uikit::GComponent> scaleCom;  // "n4", the owner of the pointer and its swing
    std::vector<engine::Handle<uikit::GComponent>> gemList;
    bool isClicked = false;
    bool startMove = false;
    bool isFlyGem = false;
    float rewardNum = 1;
    int gem = 100;

    // The multiplier of the scale at a pointer x (UI units within "n4").
    static float MultiplierAt(float x);

    // At a start: a victory whose gem reward was not paid before the game ended offers it
    // again, before the home bar. True when the screen is up for it (the caller then leaves
    // the home bar to the screen); false when nothing is owed, or when the screen cannot be
    // built and the plain reward was paid at once.
    static bool OfferPendingReward();

    // Click handlers (public so tests and the autoplay bot can press them like a player).
    void OnClickClaimBtn();
    void OnClickDoubleBtn();
    void Received();

    // The swing of the pointer ("move" of "n4"); null when the package lacks it.
    uikit::Transition* moveTrans() const;
    // Gem items taken from the pool and not yet back.
    int liveGems() const { return liveGems_; }

  protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void DoShowAnimation() override;
    void OnUpdate() override;

  private:
    void BindSome();
    void ShowUI();
    void RefreshReward();
    void SettleWin(int won);
    static void PayOwed(int gems, const char* kind, float factor);
    void PayReward(bool multiplied, uikit::GButton* from);
    void FlyGemAnim(uikit::Vec2 v2);
    void RandomBornPos(uikit::GComponent* item, bool final);
    void GemFly(uikit::GComponent* item, bool final);
    uikit::GComponent* GetOneGemItem();
    void RecycleGemItem(uikit::GComponent* item);
    uikit::Vec2 GemTarget() const;

    bool received_ = false;  // Received ran in this showing
    bool resumed_ = false;   // this showing offers a reward an earlier run left unpaid
    bool look_ = false;      // no fight was won: this showing settles and pays nothing
    int wonLevel_ = 0;       // the level whose win was settled last
    int showing_ = 0;        // counts the showings
    int burstShowing_ = 0;   // the showing the burst in flight belongs to
    int liveGems_ = 0;
};

}  // namespace game
