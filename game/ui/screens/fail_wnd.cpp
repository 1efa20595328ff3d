/*
 * Drives the defeat screen from showing to restart. Each showing fills in the level text and
 * re-arms the button, but money is paid only while the FightRecord is unsettled, so showing the
 * same defeat again pays nothing. A restart closes this window, resets the level through
 * LevelManager and then opens GameCom.
 */
#include "game/ui/screens/fail_wnd.h"

#include "engine/core/log.h"
#include "engine/haptics/haptics.h"
#include "game/content/level_config.h"
#include "game/core/local_data.h"
#include "game/core/music_manager.h"
#include "game/core/trace.h"
#include "game/fight/fight_record.h"
#include "game/level/level_manager.h"
#include "game/ui/framework/bind_child.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/game_com.h"
#include "uikit/gbutton.h"
#include "uikit/gtextfield.h"

namespace game {

void FailWnd::OnInit() {
    // The panel fades, so at the default mSpeed a hide lasts 0.6 s, during which the button can
    // still be tapped.
    AnimType = 2;
    UIBase::OnInit();
    BindSome();
}

void FailWnd::BindSome() {
    uikit::GComponent* anim = AnimCom.Get();
    restartBtn = BindChild<uikit::GButton>(anim, "n3");
    levelTxt = BindChild<uikit::GTextField>(anim, "n5");
    if (auto* b = restartBtn.Get()) b->onClick.Add(this, &FailWnd::OnClickRestartBtn);
}

void FailWnd::DoShowAnimation() {
    UIBase::DoShowAnimation();
    ShowUI();
}

void FailWnd::ShowUI() {
    MusicManager& music = MusicManager::Instance();
    music.StopBGM();
    music.PlaySound("level_complete");
    LocalData& d = LocalData::Instance();
    if (d.Virabe() == 0) engine::Haptics::Failure();
    const int level = d.Level();
    if (auto* t = levelTxt.Get()) t->SetVar("level", std::to_string(level)).FlushVars();
    restarted_ = false;
    FightRecord& fight = FightRecord::Get();
    if (fight.settled) {
        engine::Log::Info("defeat screen: level {} is already paid; shown again without paying",
                          level);
        return;
    }
    // Set before the row is looked up, so a fight without a level row also counts as settled, with
    // 0 money.
    fight.settled = true;
    const Level_ConfigData* row = Level_Config::Get(LevelManager::Instance().GetCurLevelId());
    // Half is rounded down: a Reward of 75 pays 37. The row is chosen by LevelManager's current
    // level id, while the text and the trace use LocalData's level.
    const int money = row ? row->Reward / 2 : 0;
    if (!row) engine::Log::Info("defeat screen: no level row for level {}; no money paid", level);
    d.AddMoney(money);
    Trace::Write("defeat", {{"level", level}, {"money", money}});
}

void FailWnd::OnClickRestartBtn() {
    // One rebuild per showing: a second tap while the screen fades out builds nothing.
    if (restarted_ || !isShowing() || isHiding()) return;
    restarted_ = true;
    MusicManager::Instance().PlaySound("ui_click");
    WindowManager& wm = WindowManager::Instance();
    wm.CloseWnd(wnd::FailCom.resName);
    LevelManager::Instance().ResetLevelData();
    wm.OpenWnd<GameCom>(wnd::GameCom);
}

}  // namespace game
