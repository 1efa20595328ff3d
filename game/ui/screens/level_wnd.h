#pragma once
// The legacy level display: level, gems, an optional frame-rate counter, three hearts, a row
// of titles, two item buttons, a settings and a gold button and a picture. It also starts the
// tutorial guide when told to check it. Nothing in the live flow opens it.
#include "game/core/value.h"
#include "game/ui/framework/ui_base.h"
#include "uikit/geometry.h"

namespace uikit {
class Controller;
class GButton;
class GList;
class GLoader;
class GTextField;
}  // namespace uikit

namespace game {

class LevelWnd : public UIBase {
  public:
    engine::Handle<uikit::GTextField> levelTxt, fpsTxt, gemTxt, prop1Txt;
    engine::Handle<uikit::GList> heartList, titleList;
    engine::Handle<uikit::GButton> prop1Btn, prop2Btn, setBtn, goldBtn;
    engine::Handle<uikit::GLoader> artLoader;
    engine::Handle<uikit::GComponent> maskLight, tapCom;
    // Owned by the content pane and the item buttons; valid while they live.
    uikit::Controller* sucCtr = nullptr;
    uikit::Controller* swapCtr = nullptr;
    uikit::Controller* typeCtr = nullptr;
    uikit::Controller* titleCtr = nullptr;
    uikit::Controller* prop1BtnCtr = nullptr;
    uikit::Controller* prop2BtnCtr = nullptr;

    void RefreshGem(const Values& params);
    void RefreshFPS(const Values& params);
    void RefreshBtnState();
    void SetTestData();
    void SetTitleColor(const Values& params);
    void RefreshHeart(const Values& params);
    void CheckGuide(const Values& params);
    void PlaySucAnim();

    void OnClickSettingBtn();
    void OnClickGoldBtn();
    void OnClickJumpLevelBtn();
    void OnClickJunpLevel();

    uikit::GList* GetHeartList() const;
    uikit::Vec2 GetHeartListPos() const;
    uikit::GObject* GetArtItem() const;
    uikit::Vec2 GetArtItemPos() const;
    void SetSwapVisible(bool visible);
    void RewardSucCallBack();

  protected:
    void OnInit() override;
    void DoShowAnimation() override;
    void OnHide() override;

  private:
    void BindSome();
    void ShowUI();
    void Subscribe(bool on);
    void JumpLevel();
};

}  // namespace game
