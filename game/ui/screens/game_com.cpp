/*
 * Binds the home bar's widgets at init, refills them from LocalData whenever the bar is shown, and
 * turns clicks into purchases, windows or the hiding of the start area. A purchase starts from the
 * price text that SetUpcom put on the button: BuyGrade parses it, stores the new grade and the
 * reduced money together, then redraws the money and that button. The frame-rate listener is
 * registered only between OnShown and OnHide.
 */
#include "game/ui/screens/game_com.h"

#include <charconv>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/event_manager.h"
#include "game/core/games_manager.h"
#include "game/core/local_data.h"
#include "game/core/music_manager.h"
#include "game/core/trace.h"
#include "game/ui/framework/bind_child.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/setting_wnd.h"
#include "uikit/gbutton.h"
#include "uikit/gcomponent.h"
#include "uikit/ggraph.h"
#include "uikit/gimage.h"
#include "uikit/gtextfield.h"

namespace game {

void GameCom::OnInit() {
    IsAnim = false;
    UIBase::OnInit();
    BindSome();
}

void GameCom::OnShown() {
    UIBase::OnShown();
    ShowUI();
    SetIsStart(true);
    EventManager::Instace().AddEvent(EventKey::RefreshFPS,
                                     CallBack::Bind(this, &GameCom::RefreshFPS));
}

void GameCom::OnHide() {
    UIBase::OnHide();
    // Must name the same key, object and method as the AddEvent in OnShown, or the listener would
    // outlive the showing.
    EventManager::Instace().RemoveEvent(EventKey::RefreshFPS,
                                        CallBack::Bind(this, &GameCom::RefreshFPS));
}

// Handlers are attached from OnInit and not from OnShown, so showing the bar again does not stack
// a second handler on a button. Each handle is tested first, so a widget the package lacks just
// stays without its handler.
void GameCom::BindSome() {
    uikit::GComponent* pane = contentPane();
    levelTxt = BindChild<uikit::GTextField>(pane, "LvNumber_Text");
    gemTxt = BindChild<uikit::GTextField>(ChildCom(pane, "n0"), "n3");
    goldTxt = BindChild<uikit::GTextField>(ChildCom(pane, "n6"), "n3");
    fpsTxt = BindChild<uikit::GTextField>(pane, "fps");
    tapImg = BindChild<uikit::GImage>(pane, "n8");
    startBtn = BindChild<uikit::GGraph>(pane, "n9");
    setBtn = BindChild<uikit::GButton>(pane, "Set_Btn");
    goldBtn = BindChild<uikit::GButton>(pane, "Gold_Btn");
    // Bound before the upgrade buttons and the hint, because those are looked up inside it.
    upList = engine::Handle<uikit::GComponent>(ChildCom(pane, "n7"));
    speedUpBtn = BindChild<uikit::GButton>(upList.Get(), "n3");
    damageUpBtn = BindChild<uikit::GButton>(upList.Get(), "n5");
    hpUpBtn = BindChild<uikit::GButton>(upList.Get(), "n4");
    startHint = BindChild<uikit::GImage>(upList.Get(), "hintBg");

    if (auto* b = startBtn.Get()) b->onClick.Add(this, &GameCom::OnClickStartBtn);
    if (auto* b = startHint.Get()) b->onClick.Add(this, &GameCom::OnClickStartBtn);
    if (auto* b = setBtn.Get()) b->onClick.Add(this, &GameCom::OnClickSetBtn);
    if (auto* b = speedUpBtn.Get()) b->onClick.Add(this, &GameCom::OnClickUpSpeed);
    if (auto* b = damageUpBtn.Get()) b->onClick.Add(this, &GameCom::OnClickUpAttack);
    if (auto* b = hpUpBtn.Get()) b->onClick.Add(this, &GameCom::OnClickUpHp);
    if (auto* b = goldBtn.Get()) b->onClick.Add(this, &GameCom::OnClickGoldBtn);
    // Only filled when still null, so a table assigned to this public field before init is kept.
    if (!updateCfg) updateCfg = &Update_Config::GetAll();
    if (auto* t = fpsTxt.Get()) t->SetVisible(GamesManager::Instance().isShowFps);
}

void GameCom::ShowUI() {
    if (auto* t = levelTxt.Get())
        t->SetVar("level", std::to_string(LocalData::Instance().Level())).FlushVars();
    RefreshMoney();
    SetUpcom(StatKind::Speed, speedUpBtn.Get());
    SetUpcom(StatKind::Attack, damageUpBtn.Get());
    SetUpcom(StatKind::Health, hpUpBtn.Get());
    SetIsStart(true);
}

// The hint strip needs no line of its own: it is a child of upList and disappears with it.
void GameCom::SetIsStart(bool active) {
    if (auto* o = startBtn.Get()) o->SetVisible(active);
    if (auto* o = upList.Get()) o->SetVisible(active);
    if (auto* o = tapImg.Get()) o->SetVisible(active);
}

void GameCom::RefreshMoney() {
    if (auto* t = gemTxt.Get()) t->SetText(std::to_string(LocalData::Instance().Gem()));
    if (auto* t = goldTxt.Get()) t->SetText(std::to_string(LocalData::Instance().Money()));
}

void GameCom::RefreshFPS(const Values& params) {
    if (params.empty()) return;
    if (auto* t = fpsTxt.Get()) t->SetText("FPS: " + std::to_string(ValueAsInt(params[0])));
}

// Rows are keyed by the grade as decimal text, and the row for g + 1 holds the price of the next
// step. With 10 rows, grade 3 shows the price in row "4", while grade 10 skips the lookup and
// shows "Max". A gap in the table also ends as "Max".
void GameCom::SetUpcom(StatKind type, uikit::GButton* btn) {
    if (!btn || !updateCfg) return;
    int g = StoredGrade(type);
    std::string price = "Max";
    int cost = 0;
    if (g < int(updateCfg->size())) {
        auto it = updateCfg->find(std::to_string(g + 1));
        if (it != updateCfg->end()) {
            cost = PriceOf(type, it->second);
            price = std::to_string(cost);
        }
    }
    if (auto* lv = dynamic_cast<uikit::GTextField*>(btn->GetChild("Lv_Text")))
        lv->SetVar("Lv", std::to_string(g)).FlushVars();
    if (auto* c = btn->GetChild("Cost_Text")) c->SetText(price);
    // Cost is still 0 for "Max", so the money test alone would leave a finished upgrade looking
    // available. Money equal to the cost keeps the button lit.
    btn->SetGrayed(price == "Max" || LocalData::Instance().Money() < cost);
}

void GameCom::BuyGrade(StatKind type, uikit::GButton* btn) {
    MusicManager::Instance().PlaySound("ui_click");
    if (!btn) return;
    uikit::GObject* costTxt = btn->GetChild("Cost_Text");
    if (!costTxt) return;
    const std::string text = costTxt->text();
    if (text == "Max") return;
    // The price on the button is what the player saw; it is only a number when the table had a
    // next row, so anything else buys nothing.
    int price = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), price);
    // from_chars skips no leading space and stops at the first foreign character, so "120" passes
    // while " 120", "120g" and an empty text do not. A number too large for int sets ec, and "-5"
    // parses but fails the sign test.
    if (ec != std::errc() || end != text.data() + text.size() || price < 0) {
        engine::Log::Info("home bar: price text '{}' is not a number; nothing bought", text);
        return;
    }
    LocalData& d = LocalData::Instance();
    // Money is checked again here because greying is only a display state set earlier. Having
    // exactly the price is enough and leaves 0.
    if (d.Money() < price) return;
    {
        // Grade and money are stored together or not at all.
        engine::Prefs::Transaction tx;
        SetStoredGrade(type, StoredGrade(type) + 1);
        d.SetMoney(d.Money() - price);
        tx.Commit();
    }
    // Runs after the commit, so the grade read back for the trace is the one just bought.
    Trace::Write("purchase",
                 {{"kind", Stat(type).name}, {"grade", StoredGrade(type)}, {"price", price}});
    RefreshMoney();
    // Reads the stored grade again, so after going from 3 to 4 the button offers row "5", or "Max"
    // at the end of the table.
    SetUpcom(type, btn);
}

void GameCom::OnClickUpSpeed() {
    BuyGrade(StatKind::Speed, speedUpBtn.Get());
}
void GameCom::OnClickUpAttack() {
    BuyGrade(StatKind::Attack, damageUpBtn.Get());
}
void GameCom::OnClickUpHp() {
    BuyGrade(StatKind::Health, hpUpBtn.Get());
}

void GameCom::OnClickStartBtn() {
    MusicManager::Instance().PlaySound("ui_click");
    // Only the start area is hidden; level, gems, money and the settings button stay on screen.
    SetIsStart(false);
}

void GameCom::OnClickSetBtn() {
    MusicManager::Instance().PlaySound("ui_click");
    WindowManager::Instance().OpenWnd<SettingWnd>(wnd::SetCom);
}

void GameCom::OnClickGoldBtn() {
    MusicManager::Instance().PlaySound("ui_click");
    engine::Log::Info("金币");
}

}  // namespace game
