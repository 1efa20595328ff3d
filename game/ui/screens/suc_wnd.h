#pragma once
// The victory screen. Showing it settles the level (the level number advances, money is paid);
// then one of two buttons pays the gem reward, plainly or times the multiplier under a swinging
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
    void RefreshGem(int addNum);
    void PayReward(bool multiplied, uikit::GButton* from);
    void FlyGemAnim(uikit::Vec2 v2);
    void RandomBornPos(uikit::GComponent* item, bool final);
    void GemFly(uikit::GComponent* item, bool final);
    uikit::GComponent* GetOneGemItem();
    void RecycleGemItem(uikit::GComponent* item);
    uikit::Vec2 GemTarget() const;

    bool received_ = false;  // Received ran in this showing
    int wonLevel_ = 0;       // the level whose win was settled last
    int showing_ = 0;        // counts the showings
    int burstShowing_ = 0;   // the showing the burst in flight belongs to
    int liveGems_ = 0;
};

}  // namespace game
