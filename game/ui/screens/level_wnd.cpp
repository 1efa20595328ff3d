/*
 * Shows the state of a running level: level number, gems, hearts, tips, titles and the artwork.
 * Widgets and page controllers are bound once at init; each showing resets them in ShowUI and then
 * subscribes to the bus, whose events drive the changes until OnHide unsubscribes. CheckGuide
 * links this display with the tutorial: it opens the guide window and starts its step by an event.
 * In test mode a tap on the hearts skips to the next level.
 */
#include "game/ui/screens/level_wnd.h"

#include <climits>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/core/event_manager.h"
#include "game/core/games_manager.h"
#include "game/core/local_data.h"
#include "game/core/music_manager.h"
#include "game/level/level_manager.h"
#include "game/ui/framework/bind_child.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/guide_wnd.h"
#include "game/ui/screens/setting_wnd.h"
#include "uikit/controller.h"
#include "uikit/gbutton.h"
#include "uikit/glist.h"
#include "uikit/gloader.h"
#include "uikit/gtextfield.h"
#include "uikit/transition.h"

namespace game {

namespace {

// Number of items ShowUI gives the heart list; RefreshHeart works from the list's own count, not
// from this constant.
constexpr int kHearts = 3;

// Accepts null, so a controller the package lacks makes the page change do nothing instead of
// needing a test at every call.
void SelectPage(uikit::Controller* c, int page) {
    if (c) c->SetSelectedIndex(page);
}

uikit::Controller* StateOf(uikit::GButton* b) {
    return b ? b->GetController("state") : nullptr;
}

// The first value of a payload as an int; false (and a log line) when there is none.
bool FirstInt(const Values& params, const char* what, int& out) {
    if (params.empty()) {
        engine::Log::Info("level display: {} without a value; ignored", what);
        return false;
    }
    out = ValueAsInt(params[0]);
    return true;
}

}  // namespace

void LevelWnd::OnInit() {
    IsAnim = false;
    UIBase::OnInit();
    BindSome();
}

void LevelWnd::BindSome() {
    uikit::GComponent* pane = contentPane();
    levelTxt = BindChild<uikit::GTextField>(pane, "level");
    fpsTxt = BindChild<uikit::GTextField>(pane, "fps");
    gemTxt = BindChild<uikit::GTextField>(pane, "gem");
    heartList = BindChild<uikit::GList>(pane, "n12");
    titleList = BindChild<uikit::GList>(pane, "n30");
    prop1Btn = BindChild<uikit::GButton>(pane, "tipBtn");
    prop2Btn = BindChild<uikit::GButton>(pane, "errBtn");
    // Looked up inside the tip button, so that button must be bound first.
    prop1Txt = BindChild<uikit::GTextField>(prop1Btn.Get(), "num");
    setBtn = BindChild<uikit::GButton>(pane, "n2");
    goldBtn = BindChild<uikit::GButton>(pane, "goldBtn");
    artLoader = BindChild<uikit::GLoader>(pane, "art");
    maskLight = engine::Handle<uikit::GComponent>(ChildCom(pane, "mask"));
    tapCom = engine::Handle<uikit::GComponent>(ChildCom(pane, "n35"));
    if (pane) {
        sucCtr = pane->GetController("suc");
        swapCtr = pane->GetController("swap");
        typeCtr = pane->GetController("type");
        titleCtr = pane->GetController("title");
    }
    prop1BtnCtr = StateOf(prop1Btn.Get());
    prop2BtnCtr = StateOf(prop2Btn.Get());

    if (auto* b = setBtn.Get()) b->onClick.Add(this, &LevelWnd::OnClickSettingBtn);
    if (auto* b = goldBtn.Get()) b->onClick.Add(this, &LevelWnd::OnClickGoldBtn);
    // The level skip is wired only if test mode is already on at init; the handler itself does not
    // check the flag.
    if (GamesManager::Instance().isTest)
        if (auto* l = heartList.Get()) l->onClick.Add(this, &LevelWnd::OnClickJumpLevelBtn);
    if (auto* t = fpsTxt.Get()) t->SetVisible(GamesManager::Instance().isShowFps);
}

void LevelWnd::DoShowAnimation() {
    UIBase::DoShowAnimation();
    // The reset comes before the subscription, so events change a display that is already in its
    // starting state.
    ShowUI();
    Subscribe(true);
}

void LevelWnd::OnHide() {
    UIBase::OnHide();
    Subscribe(false);
}

// One table serves both directions, so every listener added on show is removed on hide under the
// same key and binding. A new event needs a single line here.
void LevelWnd::Subscribe(bool on) {
    EventManager& ev = EventManager::Instace();
    const std::pair<EventKey, CallBack> listeners[] = {
        {EventKey::RefreshHeart, CallBack::Bind(this, &LevelWnd::RefreshHeart)},
        {EventKey::RefreshFPS, CallBack::Bind(this, &LevelWnd::RefreshFPS)},
        {EventKey::RefreshGem, CallBack::Bind(this, &LevelWnd::RefreshGem)},
        {EventKey::CheckGuide, CallBack::Bind(this, &LevelWnd::CheckGuide)},
        {EventKey::SetTitleColor, CallBack::Bind(this, &LevelWnd::SetTitleColor)},
    };
    for (const auto& [key, cb] : listeners) {
        if (on)
            ev.AddEvent(key, cb);
        else
            ev.RemoveEvent(key, cb);
    }
}

void LevelWnd::ShowUI() {
    if (auto* b = prop1Btn.Get()) b->SetVisible(false);
    if (auto* b = prop2Btn.Get()) b->SetVisible(false);
    if (auto* t = levelTxt.Get()) t->SetText(std::to_string(LocalData::Instance().Level()));
    if (auto* l = heartList.Get()) l->SetNumItems(kHearts);
    if (auto* b = prop1Btn.Get()) b->SetGrayed(false);
    if (auto* b = prop2Btn.Get()) b->SetEnabled(true);
    if (auto* m = maskLight.Get()) m->SetVisible(false);
    if (auto* t = tapCom.Get()) t->SetVisible(false);
    SelectPage(sucCtr, 0);
    SelectPage(swapCtr, 0);
    SelectPage(typeCtr, 0);
    // Together with the last line of this method this sends the controller through page 1, so the
    // final selection of page 0 is a real change even if page 0 was already selected.
    SelectPage(titleCtr, 1);
    if (auto* a = artLoader.Get()) {
        // The same scale PlaySucAnim starts growing from, so the artwork does not jump when the
        // success animation begins.
        a->SetScale(0.9f, 0.9f);
        a->SetURL("");
    }
    RefreshGem({});
    RefreshBtnState();
    SetTestData();
    SelectPage(titleCtr, 0);
}

// The payload is ignored and the count is read from LocalData, so whoever emits RefreshGem has to
// store the new amount first.
void LevelWnd::RefreshGem(const Values&) {
    if (auto* t = gemTxt.Get()) t->SetText(std::to_string(LocalData::Instance().Gem()));
}

void LevelWnd::RefreshFPS(const Values& params) {
    int fps = 0;
    if (!FirstInt(params, "RefreshFPS", fps)) return;
    if (auto* t = fpsTxt.Get()) t->SetText("FPS: " + std::to_string(fps));
}

void LevelWnd::RefreshBtnState() {
    const int tips = LocalData::Instance().TipProp();
    // Page 1 stands for no tips left, page 0 for at least one.
    SelectPage(prop1BtnCtr, tips <= 0 ? 1 : 0);
    // Appended, not "X" + string: g++ 12 warns falsely (-Wrestrict) on that form when inlined.
    std::string text = "X";
    text += std::to_string(tips);
    if (auto* t = prop1Txt.Get()) t->SetText(text);
}

void LevelWnd::SetTestData() {
    if (GamesManager::Instance().isTest) LocalData::Instance().SetTipProp(999);
}

void LevelWnd::SetTitleColor(const Values& params) {
    int index = 0;
    if (!FirstInt(params, "SetTitleColor", index)) return;
    uikit::GList* list = titleList.Get();
    // A negative index is turned away before the list is asked, and a null item or one that is not
    // a component ends in the log line below.
    uikit::GObject* item = list && index >= 0 ? list->GetChildAt(index) : nullptr;
    uikit::GComponent* com = item ? item->asCom() : nullptr;
    if (!com) {
        engine::Log::Info("level display: no title {}", index);
        return;
    }
    SelectPage(com->GetController("color"), 1);
}

// A value equal to the item count makes every icon transparent at once. A smaller one picks a
// single item counted from the far end: with 3 items, 2 selects item 0, 1 selects item 1 and 0
// selects item 2, so falling values light the icons from the first to the last.
void LevelWnd::RefreshHeart(const Values& params) {
    int lost = 0;
    if (!FirstInt(params, "RefreshHeart", lost)) return;
    uikit::GList* list = heartList.Get();
    if (!list) return;
    const int count = list->numItems();
    if (lost == count) {
        for (int i = 0; i < count; ++i)
            if (uikit::GComponent* h = list->GetChildAt(i)->asCom())
                if (uikit::GObject* icon = h->FindChild("icon")) icon->SetAlpha(0);
        return;
    }
    const int index = count - 1 - lost;
    // Values above the count give a negative index and negative values one past the end; both
    // leave item null and only get logged.
    uikit::GObject* item = index >= 0 && index < count ? list->GetChildAt(index) : nullptr;
    uikit::GComponent* heart = item ? item->asCom() : nullptr;
    if (!heart) {
        engine::Log::Info("{}", lost);
        return;
    }
    uikit::GObject* icon = heart->FindChild("icon");
    // Only a fully transparent icon plays the transition, so one that is already visible is not
    // animated again when the same value arrives twice.
    if (icon && icon->alpha() == 0)
        if (uikit::Transition* show = heart->GetTransition("show")) show->Play();
}

void LevelWnd::OnClickSettingBtn() {
    const GamesManager& gm = GamesManager::Instance();
    // The guide flag is raised in CheckGuide and lowered when the guide hides, so settings cannot
    // be opened over the tutorial, nor once isSuc is set.
    if (gm.isOpenGuideWnd || gm.isSuc) return;
    MusicManager::Instance().PlaySound("ui_click");
    WindowManager::Instance().OpenWnd<SettingWnd>(wnd::SettingUI);
}

void LevelWnd::OnClickGoldBtn() {
    MusicManager::Instance().PlaySound("ui_click");
    engine::Log::Info("Enter Btn click");
}

// Adding 1 to INT_MAX would be signed overflow, which is undefined, so at that value the stored
// level stays and is entered again.
void LevelWnd::JumpLevel() {
    LocalData& data = LocalData::Instance();
    const int level = data.Level();
    if (level == INT_MAX)
        engine::Log::Info("level display: level {} is the last one; it stays", level);
    else
        data.SetLevel(level + 1);
    LevelManager::Instance().EnterLevel();
}

void LevelWnd::OnClickJumpLevelBtn() {
    MusicManager::Instance().PlaySound("ui_click");
    WindowManager& wm = WindowManager::Instance();
    // The display is closed before the next level is entered, and only if it is showing.
    if (wm.WndIsShowing(wnd::LevelUI.resName)) wm.CloseWnd(wnd::LevelUI.resName);
    JumpLevel();
}

// Unlike the tap on the hearts, this entry tests the flag itself, plays no sound and closes the
// window without asking whether it is showing.
void LevelWnd::OnClickJunpLevel() {
    if (!GamesManager::Instance().isTest) return;
    WindowManager::Instance().CloseWnd(wnd::LevelUI.resName);
    JumpLevel();
}

void LevelWnd::CheckGuide(const Values&) {
    const int step = LocalData::Instance().MainPairGuideStepe();
    // A finished tutorial opens nothing: an empty guide would hold the guide flag for good.
    if (step != 1 && step != 2) return;
    WindowManager::Instance().OpenWnd<GuideWnd>(wnd::GuideUI);
    // The order matters. The window opens first because the guide registers its CallGuide listener
    // while being shown. The flag is raised before the event because step 2 lowers it again in the
    // guide's handler; raising it afterwards would leave the settings button blocked with no guide
    // on screen.
    GamesManager::Instance().isOpenGuideWnd = true;
    if (step == 2)
        if (auto* t = tapCom.Get()) t->SetVisible(false);
    EventManager::Instace().EmitEvent(EventKey::CallGuide, {});
}

// Grows the artwork from 0.9 to full size in 0.3 s, after stopping any earlier tween on it so that
// two do not set the scale in turn. The light and the success page are switched even when there is
// no artwork loader.
void LevelWnd::PlaySucAnim() {
    if (auto* m = maskLight.Get()) m->SetVisible(true);
    SelectPage(sucCtr, 1);
    uikit::GLoader* art = artLoader.Get();
    if (!art) return;
    engine::Tweens::Kill(art);
    engine::Tweens::To(0.9f, 1.0f, 0.3f).SetTarget(art).OnUpdate([this](float s) {
        // The handle is resolved on every update, so a loader destroyed during the tween is
        // skipped rather than used.
        if (auto* a = artLoader.Get()) a->SetScale(s, s);
    });
}

uikit::GList* LevelWnd::GetHeartList() const {
    return heartList.Get();
}

// A missing list gives (0, 0), which the caller cannot tell from a list that really stands there.
uikit::Vec2 LevelWnd::GetHeartListPos() const {
    const uikit::GList* l = heartList.Get();
    return l ? l->xy() : uikit::Vec2(0);
}

// Looks inside the component the loader currently holds, so the result is null until artwork with
// a child of that name is loaded.
uikit::GObject* LevelWnd::GetArtItem() const {
    uikit::GComponent* pic = artLoader ? artLoader->component() : nullptr;
    return pic ? pic->FindChild("ItemK_1") : nullptr;
}

// Adds the item's position inside the picture to that of the loader: an item at (40, 20) in
// artwork at (100, 300) gives (140, 320). Without an item or a loader the result is (0, 0).
uikit::Vec2 LevelWnd::GetArtItemPos() const {
    const uikit::GObject* item = GetArtItem();
    const uikit::GLoader* art = artLoader.Get();
    if (!item || !art) return uikit::Vec2(0);
    return item->xy() + art->xy();
}

void LevelWnd::SetSwapVisible(bool visible) {
    SelectPage(swapCtr, visible ? 1 : 0);
}

void LevelWnd::RewardSucCallBack() {
    MusicManager::Instance().PlaySound("ui_click");
}

}  // namespace game
