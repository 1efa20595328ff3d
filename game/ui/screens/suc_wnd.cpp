/*
 * Ends a won fight in two commits: ShowUI settles the level and notes its gem reward as owed, then
 * a button press pays the gems and clears the debt. A game ended between the two leaves the debt
 * stored, and OfferPendingReward picks it up. The settled and rewardPaid flags of FightRecord keep
 * a repeated showing from settling or paying again. After a press each gem passes from FlyGemAnim
 * through RandomBornPos to GemFly, and the one marked final schedules Received, which opens the
 * next level. Tween callbacks hold handles, since a window or gem may be gone when they run.
 */
#include "game/ui/screens/suc_wnd.h"

#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/haptics/haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/content/level_config.h"
#include "game/core/event_manager.h"
#include "game/core/games_manager.h"
#include "game/core/local_data.h"
#include "game/core/music_manager.h"
#include "game/core/trace.h"
#include "game/fight/fight_record.h"
#include "game/level/level_manager.h"
#include "game/ui/framework/bind_child.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/game_com.h"
#include "uikit/gbutton.h"
#include "uikit/gimage.h"
#include "uikit/gloader.h"
#include "uikit/gtextfield.h"
#include "uikit/package.h"
#include "uikit/transition.h"

namespace game {

namespace {

constexpr float kScatterTime = 0.52f;
constexpr float kFlySpeed = 1500;  // UI units per second
constexpr float kCloseDelay = 0.5f;

}  // namespace

float SucWnd::MultiplierAt(float x) {
    // Symmetric about 307: 1 at the ends, 3 in the middle.
    if (x <= 97 || x > 519) return 1;
    // The tests go from the outside in, so each sees only what the one above let through: 183
    // gives 1.5, 184 gives 2, 351 gives 3 and 352 gives 2 again.
    if (x <= 183 || x > 437) return 1.5f;
    if (x <= 263 || x > 351) return 2;
    return 3;
}

void SucWnd::OnInit() {
    AnimType = 2;
    IsAnim = true;
    isOpcity = true;
    mSpeed = 0.3f;
    UIBase::OnInit();
    BindSome();
}

void SucWnd::BindSome() {
    // The order matters below: the reward text is looked up inside claimBtn and the pointer inside
    // scaleCom, so those two must be bound first.
    uikit::GComponent* anim = AnimCom.Get();
    doubleBtn = BindChild<uikit::GButton>(anim, "GetAds_Btn");
    claimBtn = BindChild<uikit::GButton>(anim, "Get_Btn");
    levelTxt = BindChild<uikit::GTextField>(anim, "LvNumber_Text");
    rewardTxt = BindChild<uikit::GTextField>(claimBtn.Get(), "Number_Text");
    gemImg = BindChild<uikit::GLoader>(anim, "Gem");
    scaleCom = engine::Handle<uikit::GComponent>(ChildCom(anim, "n4"));
    pointer = BindChild<uikit::GImage>(scaleCom.Get(), "n46");
    if (auto* b = doubleBtn.Get()) b->onClick.Add(this, &SucWnd::OnClickDoubleBtn);
    if (auto* b = claimBtn.Get()) b->onClick.Add(this, &SucWnd::OnClickClaimBtn);
}

uikit::Transition* SucWnd::moveTrans() const {
    uikit::GComponent* c = scaleCom.Get();
    return c ? c->GetTransition("move") : nullptr;
}

void SucWnd::OnShown() {
    UIBase::OnShown();
    isCanClick = true;
}

void SucWnd::DoShowAnimation() {
    UIBase::DoShowAnimation();
    ShowUI();
}

void SucWnd::OnHide() {
    UIBase::OnHide();
    // Stops OnUpdate from rewriting the multiplier and the button title while the screen is down.
    startMove = false;
    isCanClick = true;
    // A close that is still pending belongs to this showing only.
    engine::Tweens::Kill(this);
    // PayReward stopped the swing and ShowUI does not start it, so without this the pointer would
    // stand still at the next showing.
    if (uikit::Transition* t = moveTrans()) t->Play(-1, 0);
    GamesManager::Instance().isPlayInitializeAds();
}

void SucWnd::OnUpdate() {
    UIBase::OnUpdate();
    if (startMove) RefreshReward();
}

void SucWnd::ShowUI() {
    MusicManager& music = MusicManager::Instance();
    music.StopBGM();
    music.PlaySound("level_complete");
    WindowManager& wm = WindowManager::Instance();
    if (wm.WndIsShowing(wnd::GuideUI.resName)) wm.CloseWnd(wnd::GuideUI.resName);
    if (wm.WndIsShowing(wnd::kPauseUI)) wm.CloseWnd(wnd::kPauseUI);
    LocalData& d = LocalData::Instance();
    // 0 is the "on" state of this switch.
    if (d.Virabe() == 0) engine::Haptics::Success();
    GamesManager::Instance().isSuc = false;

    FightRecord& fight = FightRecord::Get();
    // An ended fight is not enough: a lost one also ends, and must not advance the level.
    const bool won = fight.ended && fight.winner == "player";
    const int owed = d.PendingRewardLevel();
    // What this showing is for: a won fight to settle (or settled already), a reward an earlier
    // run was ended before paying, or nothing at all (opened for a look).
    look_ = !fight.settled && !won && owed == 0;
    resumed_ = !fight.settled && !won && owed > 0;
    // Once settled, the stored level has moved on, so the number comes from wonLevel_: after
    // winning level 7 the store says 8 and the text still reads 7.
    const int shown = fight.settled ? wonLevel_ : resumed_ ? owed : d.Level();
    if (auto* t = levelTxt.Get()) t->SetVar("level", std::to_string(shown)).FlushVars();
    if (auto* t = rewardTxt.Get()) t->SetVar("reward", std::to_string(gem)).FlushVars();
    // These resets stand before the early returns, so a showing that pays nothing can still be
    // pressed and left.
    isClicked = false;
    startMove = true;
    received_ = false;
    ++showing_;
    if (fight.settled) {
        engine::Log::Info("victory screen: level {} is already paid; shown again without paying",
                          shown);
        return;
    }
    if (look_) {
        engine::Log::Info("victory screen: no fight was won; shown for a look, nothing is paid");
        return;
    }
    // Set for a resumed reward as well, so that opening the screen again takes the settled branch
    // above and SettleWin does not run for it.
    fight.settled = true;
    wonLevel_ = shown;
    if (resumed_) {
        engine::Log::Info(
            "victory screen: the gem reward of level {} was not paid before the game ended; "
            "offered again",
            owed);
        return;
    }
    SettleWin(shown);
}

// The level advances, its money is paid and its gem reward is owed, all in one commit.
void SucWnd::SettleWin(int won) {
    LocalData& d = LocalData::Instance();
    // Counting past INT_MAX would be signed overflow, so the highest level repeats.
    int next = won;
    if (won < INT_MAX)
        ++next;
    else
        engine::Log::Info("victory screen: level {} is the highest level number; it stays", won);
    int money = 0;
    {
        engine::Prefs::Transaction tx;
        // The row is looked up after the level has moved on; swapping the two steps could change
        // which row's Reward is paid.
        d.SetLevel(next);
        const Level_ConfigData* row = Level_Config::Get(LevelManager::Instance().GetCurLevelId());
        if (row)
            money = row->Reward;
        else
            engine::Log::Info("victory screen: no level row for level {}; no money paid", next);
        d.AddMoney(money);
        // The level won is stored, not the next one. With 7 won and 8 stored as the level,
        // OfferPendingReward sees 7 <= 8 and accepts the debt.
        d.SetPendingRewardLevel(won);
        tx.Commit();
    }
    Trace::Write("victory", {{"level", won}, {"money", money}});
}

bool SucWnd::OfferPendingReward() {
    LocalData& d = LocalData::Instance();
    const int owed = d.PendingRewardLevel();
    // 0 stands for no debt.
    if (owed == 0) return false;
    if (owed > d.Level()) {
        // Only a level already won can be owed: a store that says otherwise was changed.
        engine::Log::Warn(
            "victory screen: a reward is stored as owed for level {}, past level {}; "
            "dropped",
            owed, d.Level());
        d.ClearPendingRewardLevel();
        return false;
    }
    auto* w = WindowManager::Instance().OpenWnd<SucWnd>(wnd::EndCom);
    // Both buttons are required, because it is a press that pays the reward and leads on to
    // Received.
    if (w && w->claimBtn && w->doubleBtn) return true;
    if (w) WindowManager::Instance().CloseWnd(wnd::EndCom.resName);
    engine::Log::Warn(
        "victory screen: cannot be built to offer the reward of level {}; its plain reward is "
        "paid",
        owed);
    // 100 repeats the default of gem, for when there is no window to ask.
    PayOwed(w ? w->gem : 100, "plain", 1.0f);
    // Keeps PayReward from paying the same reward again if the screen is opened later in this
    // fight record.
    FightRecord::Get().rewardPaid = true;
    return false;
}

// The gems of the reward owed, and the end of the debt, in one commit.
void SucWnd::PayOwed(int gems, const char* kind, float factor) {
    LocalData& d = LocalData::Instance();
    {
        engine::Prefs::Transaction tx;
        d.AddGem(gems);
        d.ClearPendingRewardLevel();
        tx.Commit();
    }
    // Sent after the commit, so listeners that read the store find the new total.
    EventManager::Instace().EmitEvent(EventKey::RefreshGem, {});
    Trace::Write("reward", {{"kind", kind}, {"gems", gems}, {"multiplier", factor}});
}

void SucWnd::RefreshReward() {
    uikit::GImage* p = pointer.Get();
    // Without a pointer rewardNum keeps its last value, 1 at first, and the button still works.
    if (!p) return;
    rewardNum = MultiplierAt(p->x());
    if (uikit::GButton* b = doubleBtn.Get()) {
        std::string title = "+";  // appended: see LevelWnd::RefreshBtnState
        title += std::to_string(int(rewardNum * float(gem)));
        // This runs each frame while the pointer swings, but the title changes only when the
        // pointer enters another band.
        if (b->title() != title) b->SetTitle(title);
    }
}

void SucWnd::OnClickClaimBtn() {
    PayReward(false, claimBtn.Get());
}

void SucWnd::OnClickDoubleBtn() {
    PayReward(true, doubleBtn.Get());
}

// Both buttons: one payment per showing, none while a burst flies, and none at all when this
// win's reward was paid in an earlier showing (the gems still fly, so the screen moves on).
void SucWnd::PayReward(bool multiplied, uikit::GButton* from) {
    // The two flags differ in life: isClicked is cleared by each showing, isFlyGem only when the
    // final gem lands. A screen shown again during a burst therefore stays locked until that
    // landing.
    if (isFlyGem || isClicked) return;
    isClicked = true;
    uikit::Transition* t = moveTrans();
    if (multiplied) {
        // Freezes rewardNum at the value the title last showed, so that value is the one paid.
        startMove = false;
        if (t) t->SetTimeScale(0);
        MusicManager::Instance().PlaySound("ui_click");
        // Back to 1 before the stop: the same transition is played again in OnHide, and a scale
        // left at 0 would hold it still.
        if (t) t->SetTimeScale(1);
    } else {
        MusicManager::Instance().PlaySound("ui_click");
    }
    if (t) t->Stop();
    const float factor = multiplied ? rewardNum : 1.0f;
    // Cut to a whole number just as RefreshReward does for the title: at 1.5 and 100 gems both
    // give 150.
    const int gems = int(factor * float(gem));
    FightRecord& fight = FightRecord::Get();
    if (look_) {
        engine::Log::Info("victory screen: shown for a look; no reward is paid");
    } else if (fight.rewardPaid) {
        engine::Log::Info("victory screen: the gem reward of this win is already paid");
    } else {
        fight.rewardPaid = true;
        PayOwed(gems, multiplied ? "multiplied" : "plain", factor);
    }
    uikit::Vec2 centre{0, 0};
    // The gems start from the middle of the pressed button: one at (300, 900) sized 200 by 80
    // gives (400, 940).
    if (from) centre = from->xy() + from->size() * 0.5f;
    FlyGemAnim(centre);
}

void SucWnd::FlyGemAnim(uikit::Vec2 v2) {
    isFlyGem = true;
    // The gem tweens have the gem as target, so the Kill in OnHide does not reach them and a burst
    // can outlive its showing. GemFly compares this number to tell.
    burstShowing_ = showing_;
    const int n = engine::Random::Range(8, 15);
    for (int i = 0; i < n; ++i) {
        uikit::GComponent* item = GetOneGemItem();
        if (!item) {
            // Without items nothing would ever land: close as the last gem would have.
            isFlyGem = false;
            // Targeted at the window, unlike the gem tweens, so hiding the screen cancels it.
            engine::Tweens::Delay(
                kCloseDelay,
                [self = engine::Handle<SucWnd>(this)] {
                    if (SucWnd* w = self.Get()) w->Received();
                },
                this);
            return;
        }
        item->SetPosition(v2);
        // Only the last gem started carries the final flag. Flight times differ, so others may
        // still be in the air when it lands; they just return to the pool.
        RandomBornPos(item, i == n - 1);
    }
}

void SucWnd::RandomBornPos(uikit::GComponent* item, bool final) {
    const uikit::Vec2 from = item->xy();
    const uikit::Vec2 to = from + uikit::Vec2(float(engine::Random::Range(-80, 80)),
                                              float(engine::Random::Range(-80, 80)));
    engine::Handle<uikit::GComponent> ih(item);
    engine::Handle<SucWnd> self(this);
    // First leg: a short scatter of up to 80 units each way, after which GemFly takes over from
    // wherever the gem stands.
    engine::Tweens::To(from, to, kScatterTime)
        .SetTarget(item)
        .OnUpdate([ih](uikit::Vec2 p) {
            if (auto* i = ih.Get()) i->SetPosition(p);
        })
        .OnComplete([self, ih, final] {
            SucWnd* w = self.Get();
            uikit::GComponent* i = ih.Get();
            if (w && i) w->GemFly(i, final);
        });
}

// The gem icon's place in the space the flying items live in (the panel).
uikit::Vec2 SucWnd::GemTarget() const {
    uikit::GLoader* g = gemImg.Get();
    uikit::GComponent* panel = AnimCom.Get();
    // With no icon the gems fly to the panel's corner instead of staying put, so the final one
    // still lands and the screen still closes.
    if (!g || !panel) return {0, 0};
    uikit::GObject* parent = g->parent();
    // A direct child's position is already in panel space; a deeper one has to go through global
    // coordinates.
    if (!parent || parent == panel) return g->xy();
    return panel->GlobalToLocal(parent->LocalToGlobal(g->xy()));
}

void SucWnd::GemFly(uikit::GComponent* item, bool final) {
    const uikit::Vec2 s = item->xy();
    const uikit::Vec2 e = GemTarget();
    const uikit::Vec2 p = s + uikit::Vec2(float(engine::Random::Range(-200, 200)),
                                          float(engine::Random::Range(-200, 200)));
    // Timed by the straight distance, not the curve: 750 units take 0.5 s.
    const float time = glm::length(e - s) / kFlySpeed;
    engine::Handle<uikit::GComponent> ih(item);
    engine::Handle<SucWnd> self(this);
    engine::Tweens::To(0.0f, 1.0f, time)
        .SetEase(engine::Ease::InBack)
        .SetTarget(item)
        .OnUpdate([ih, s, p, e](float t) {
            const float u = 1 - t;
            // A quadratic curve from s to e, bent towards p: at t = 0.5 it is a quarter s, half p
            // and a quarter e. InBack takes t slightly below 0 at first, so the gem backs off
            // before it flies in.
            if (auto* i = ih.Get()) i->SetPosition(u * u * s + 2 * t * u * p + t * t * e);
        })
        .OnComplete([self, ih, final] {
            SucWnd* w = self.Get();
            if (!w) return;
            if (final) {
                // Cleared even for a burst from an earlier showing; otherwise the buttons would
                // stay locked.
                w->isFlyGem = false;
                // A burst that lands unseen (the screen taken down, or shown again since) closes
                // nothing.
                if (w->burstShowing_ == w->showing_ && w->isShowing() && !w->isHiding())
                    engine::Tweens::Delay(
                        kCloseDelay,
                        [self] {
                            if (SucWnd* sw = self.Get()) sw->Received();
                        },
                        w);
            }
            if (auto* i = ih.Get()) w->RecycleGemItem(i);
        });
}

uikit::GComponent* SucWnd::GetOneGemItem() {
    uikit::GComponent* item = nullptr;
    // Handles whose item has been disposed come back null and are dropped on the way to a usable
    // one.
    while (!item && !gemList.empty()) {
        item = gemList.front().Get();
        gemList.erase(gemList.begin());
    }
    if (!item) {
        uikit::GObject* o = uikit::UIPackage::CreateObject("EndPackag", "gemItem");
        item = o ? o->asCom() : nullptr;
        if (!item) {
            // An object that is not a component has no owner yet, so it is disposed here.
            if (o) o->Dispose();
            return nullptr;
        }
        // Keeps flying gems from catching taps meant for what lies below them.
        item->SetTouchable(false);
    }
    if (uikit::GComponent* panel = AnimCom.Get()) panel->AddChild(item);
    item->SetVisible(true);
    ++liveGems_;
    return item;
}

void SucWnd::RecycleGemItem(uikit::GComponent* item) {
    if (!item) return;
    item->SetVisible(false);
    // Taken off the panel but not disposed, so GetOneGemItem can add it again.
    item->RemoveFromParent();
    gemList.push_back(engine::Handle<uikit::GComponent>(item));
    --liveGems_;
}

void SucWnd::Received() {
    // Once per showing, and only while the screen is up: a late or repeated call must not
    // build a second level.
    if (received_ || !isShowing() || isHiding()) {
        engine::Log::Info("victory screen: the next level is already on its way");
        return;
    }
    // Set before the windows change, so a call arriving during the close or the opening is
    // refused.
    received_ = true;
    WindowManager& wm = WindowManager::Instance();
    wm.CloseWnd(wnd::EndCom.resName);
    // After a reward offered again at a start, or a look, too: the taps on the screen may have
    // reached the level built under it.
    LevelManager::Instance().ResetLevelData();
    wm.OpenWnd<GameCom>(wnd::GameCom);
}

}  // namespace game
