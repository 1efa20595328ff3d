#pragma once
// The home bar: level, gems and money, an optional frame-rate counter, the settings button,
// and before the stroke the start area with its tap hint and the three upgrades.
#include <map>
#include <string>

#include "game/content/update_config.h"
#include "game/core/kinds.h"
#include "game/core/value.h"
#include "game/ui/framework/ui_base.h"

namespace uikit {
class GButton;
class GGraph;
class GImage;
class GTextField;
}  // namespace uikit

namespace game {

class GameCom : public UIBase {
  public:
    engine::Handle<uikit::GTextField> levelTxt, gemTxt, goldTxt, fpsTxt;
    engine::Handle<uikit::GImage> tapImg;
    // The "TAP TO START" strip above the cards starts the level too: a player taps the words.
    engine::Handle<uikit::GImage> startHint;
    engine::Handle<uikit::GGraph> startBtn;
    engine::Handle<uikit::GButton> setBtn, goldBtn;
    engine::Handle<uikit::GComponent> upList;
    engine::Handle<uikit::GButton> speedUpBtn, damageUpBtn, hpUpBtn;
    const std::map<std::string, Update_ConfigData>* updateCfg = nullptr;

    void RefreshFPS(const Values& params);

    // Click handlers (public so tests and the autoplay bot can press them like a player).
    void OnClickStartBtn();
    void OnClickSetBtn();
    void OnClickGoldBtn();
    void OnClickUpSpeed();
    void OnClickUpAttack();
    void OnClickUpHp();

  protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;

  private:
    void BindSome();
    void ShowUI();
    void SetIsStart(bool active);
    void RefreshMoney();
    void SetUpcom(StatKind type, uikit::GButton* btn);
    void BuyGrade(StatKind type, uikit::GButton* btn);
};

}  // namespace game
