/*
 * Shows the health bars and statistics panels of a fight and keeps each bar above its fighter.
 * DoShowAnimation fills in the values, measures both head heights, places the bars and starts
 * listening; OnUpdate then places the bars again while the window shows. Health events lead to
 * Refresh, which tweens a bar from its present value and puts up a damage number. Damage items
 * move between mLive, those on screen, and damageList, those waiting for reuse.
 */
#include "game/ui/screens/fight_com.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "game/core/event_manager.h"
#include "game/fight/boss_entity.h"
#include "game/fight/player_entity.h"
#include "game/level/level_manager.h"
#include "uikit/gcomponent.h"
#include "uikit/gimage.h"
#include "uikit/gprogressbar.h"
#include "uikit/groot.h"
#include "uikit/gtextfield.h"
#include "uikit/package.h"

namespace game {

namespace {

// The cast is passed as a member function, such as &uikit::GObject::asProgress. A missing parent
// or child gives a null handle, so BindSome can chain nested lookups without checking each one.
template <class T>
engine::Handle<T> Bind(uikit::GComponent* parent, const char* name, T* (uikit::GObject::*as)()) {
    uikit::GObject* o = parent ? parent->GetChild(name) : nullptr;
    return engine::Handle<T>(o ? (o->*as)() : nullptr);
}

void SetLabel(uikit::GTextField* t, const std::string& s) {
    if (t) t->SetText(s);
}

void SetShown(uikit::GObject* o, bool on) {
    if (o) o->SetVisible(on);
}

uikit::Rect Box(const uikit::GObject* o) {
    return {o->x(), o->y(), o->width(), o->height()};
}

// Boxes that merely touch do not overlap, and a box of zero width overlaps nothing, which is how
// an absent bar drops out of the placement.
bool Overlap(const uikit::Rect& a, const uikit::Rect& b) {
    return a.w > 0 && b.w > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

constexpr float kGap = 12;   // UI units between a bar and its neighbour
constexpr float kEdge = 24;  // UI units kept from the screen's edges

// The lower limit is applied last, so a box too large for the screen is held at the left or top
// edge. In a pane 720 wide, a bar 200 wide keeps its x between 24 and 496.
void KeepIn(uikit::Rect& r, engine::Vec2 size) {
    r.x = std::max(kEdge, std::min(r.x, size.x - kEdge - r.w));
    r.y = std::max(kEdge, std::min(r.y, size.y - kEdge - r.h));
}

// Moves the two bars (a zero width: no bar) as little as it takes to keep them on screen, off
// the statistics panels and off each other. Heads close together on screen part the bars
// sideways, each towards its own fighter's side; when an edge leaves no room for that, the
// boss's bar stands above the player's.
void KeepClear(uikit::Rect& boss, uikit::Rect& player, const std::vector<uikit::Rect>& panels,
               engine::Vec2 size) {
    for (uikit::Rect* r : {&boss, &player}) {
        if (r->w <= 0) continue;
        KeepIn(*r, size);
        // The bar leaves on the side its centre is nearer to. A bar at y 100 and 30 high has its
        // centre at 115; a panel at y 110 and 80 high has its centre at 150, so the bar goes above
        // it, to 110 - 12 - 30 = 68.
        for (const uikit::Rect& q : panels)
            if (Overlap(*r, q))
                r->y = r->y + r->h * 0.5f < q.y + q.h * 0.5f ? q.y - kGap - r->h : q.y + q.h + kGap;
    }
    if (!Overlap(boss, player)) return;
    bool bossLeft = boss.x + boss.w * 0.5f < player.x + player.w * 0.5f;
    uikit::Rect& l = bossLeft ? boss : player;
    uikit::Rect& r = bossLeft ? player : boss;
    // The midpoint between the two centres becomes a dividing line with half of kGap on each side.
    // In a pane 720 wide, bars 200 wide at x 300 and 340 have centres 400 and 440, so mid is 420
    // and they move to 214 and 426, 12 apart.
    float mid = (l.x + l.w * 0.5f + r.x + r.w * 0.5f) * 0.5f;
    l.x = std::max(kEdge, std::min(l.x, mid - kGap * 0.5f - l.w));
    r.x = std::min(size.x - kEdge - r.w, std::max(r.x, mid + kGap * 0.5f));
    if (Overlap(boss, player)) boss.y = player.y - kGap - boss.h;
}

// How far above a fighter's feet its bar stands: just clear of the top of its head, so the
// bar stays by the head however close the camera stands.
float BarHeight(engine::Transform* fighter) {
    if (!fighter) return 1.8f;
    // A missing head, a head without a renderer and empty bounds all end in the 2.4 fallback
    // below.
    engine::Transform* head = fighter->Find("Hips/Spine/Chest/Head/Mesh");
    auto* r = head ? head->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    const engine::Bounds b = r ? r->worldBounds() : engine::Bounds{};
    if (b.empty()) return 2.4f;
    // A head top at y 1.9 over feet at y 0.1 gives 1.8 + 0.12 = 1.92.
    return b.max().y - fighter->position().y + 0.12f;
}

}  // namespace

void FightCom::OnInit() {
    // Both flags are cleared before the base call, so it skips the search for the background and
    // panel, and showing this window opens no transition overlay.
    isOpcity = false;
    IsAnim = false;
    UIBase::OnInit();
    BindSome();
}

void FightCom::BindSome() {
    uikit::GComponent* pane = contentPane();
    BossCom = Bind(pane, "boss", &uikit::GObject::asCom);
    PlayerCom = Bind(pane, "player", &uikit::GObject::asCom);
    BossBar = Bind(pane, "bossBlood", &uikit::GObject::asProgress);
    PlayerBar = Bind(pane, "playerBlood", &uikit::GObject::asProgress);
    // The texts and fill images are children of the bars and panels, so those four must be bound
    // by now.
    bossHp = Bind(BossBar.Get(), "hp", &uikit::GObject::asTextField);
    playerHp = Bind(PlayerBar.Get(), "hp", &uikit::GObject::asTextField);
    bossSpeed = Bind(BossCom.Get(), "speed", &uikit::GObject::asTextField);
    bossDamage = Bind(BossCom.Get(), "damage", &uikit::GObject::asTextField);
    playerSpeed = Bind(PlayerCom.Get(), "speed", &uikit::GObject::asTextField);
    playerDamage = Bind(PlayerCom.Get(), "damage", &uikit::GObject::asTextField);
    bossBloodImg = Bind(BossBar.Get(), "blood", &uikit::GObject::asImage);
    playerBloodImg = Bind(PlayerBar.Get(), "blood", &uikit::GObject::asImage);
}

void FightCom::DoShowAnimation() {
    UIBase::DoShowAnimation();
    ShowUI();
    // Measured once per showing. SetComPos adds these fixed heights to the fighters' positions, so
    // a head that moves within its pose does not move the bar.
    mBossTop = BarHeight(LevelManager::Instance().Boss.Get());
    mPlayerTop = BarHeight(LevelManager::Instance().Player.Get());
    SetComPos();
    Listen(true);
}

void FightCom::DoHideAnimation() {
    UIBase::DoHideAnimation();
    Listen(false);
}

void FightCom::OnHide() {
    // Every way off the stage (close-all included) stops the listening.
    Listen(false);
    UIBase::OnHide();
}

void FightCom::Listen(bool on) {
    // DoHideAnimation and OnHide can both ask to stop for the same hide; the flag lets only the
    // first one remove the handlers, and keeps a repeated start from adding them twice.
    if (on == mListening) return;
    mListening = on;
    EventManager& em = EventManager::Instace();
    // The callbacks are bound anew on each call, so removal relies on a fresh binding of the same
    // object and method matching the one that was added.
    auto hb = CallBack::Bind(this, &FightCom::HideBossCom);
    auto hp = CallBack::Bind(this, &FightCom::HidePlayerCom);
    auto rb = CallBack::Bind(this, &FightCom::RefreshBossHp);
    auto rp = CallBack::Bind(this, &FightCom::RefreshPlayerHp);
    if (on) {
        em.AddEvent(EventKey::HideBossCom, hb);
        em.AddEvent(EventKey::HidePlayerCom, hp);
        em.AddEvent(EventKey::RefreshBossHp, rb);
        em.AddEvent(EventKey::RefreshPlayerHp, rp);
    } else {
        em.RemoveEvent(EventKey::HideBossCom, hb);
        em.RemoveEvent(EventKey::HidePlayerCom, hp);
        em.RemoveEvent(EventKey::RefreshBossHp, rb);
        em.RemoveEvent(EventKey::RefreshPlayerHp, rp);
    }
}

void FightCom::ShowUI() {
    BossEntity* boss = BossEntity::Instance.Get();
    PlayerEntity* player = PlayerEntity::Instance.Get();
    // The health found now counts as full until the next showing: a player who enters with 80
    // starts at 100 percent, and a later 60 is 75 percent.
    BossHp = boss ? float(boss->hp) : 0;
    PlayerHp = player ? player->hp : 0;
    SetLabel(bossHp.Get(), std::to_string(int64_t(BossHp)));
    SetLabel(bossSpeed.Get(), std::to_string(boss ? boss->speedId : 0));
    SetLabel(bossDamage.Get(), std::to_string(boss ? boss->GetAttack() : 0));
    SetLabel(playerHp.Get(), std::to_string(int64_t(PlayerHp)));
    SetLabel(playerSpeed.Get(), std::to_string(LevelManager::Instance().SpeedGrade));
    SetLabel(playerDamage.Get(), std::to_string(player ? player->GetAttack() : 0));
    for (uikit::GProgressBar* b : {BossBar.Get(), PlayerBar.Get()})
        if (b) b->SetValue(100);
    for (uikit::GImage* i : {bossBloodImg.Get(), playerBloodImg.Get()})
        if (i) i->SetFillAmount(1);
    // A side already beaten when the HUD shows stays hidden.
    bool bossUp = boss && !boss->isDead;
    // The player's side is also hidden when the boss is dead. With no boss at all, the player's
    // own health decides.
    bool playerUp = player && player->hp > 0 && (!boss || !boss->isDead);
    SetShown(BossCom.Get(), bossUp);
    SetShown(BossBar.Get(), bossUp);
    SetShown(PlayerCom.Get(), playerUp);
    SetShown(PlayerBar.Get(), playerUp);
}

void FightCom::SetComPos() {
    engine::Camera* cam = engine::Camera::main();
    uikit::GComponent* pane = contentPane();
    if (!cam || !pane) return;
    uikit::GRoot& root = uikit::GRoot::Get();
    // The camera's screen y runs upwards and the UI's downwards, so y is flipped against the
    // height in pixels. A root 1280 high at scale 1.5 is 1920 pixels, and a point at y 1500
    // becomes 420 before GlobalToLocal converts it.
    float screenH = root.height() * root.contentScaleFactor();
    // A bar's box centred over a point above a fighter's feet, its bottom edge on the point.
    auto over = [&](uikit::GObject* bar, engine::Transform* t, float top) {
        engine::Vec3 s = cam->WorldToScreenPoint(t->position() + engine::Vec3(0, top, 0));
        engine::Vec2 at = root.GlobalToLocal({s.x, screenH - s.y});
        return uikit::Rect{at.x - bar->width() * 0.5f, at.y - bar->height(), bar->width(),
                           bar->height()};
    };
    LevelManager& lm = LevelManager::Instance();
    engine::Transform* boss = lm.Boss.Get();
    engine::Transform* player = lm.Player.Get();
    // A side without a fighter gets no bar here and so an empty box, which KeepClear leaves alone;
    // its bar stays where it last stood.
    uikit::GObject* bossBar = boss ? BossBar.Get() : nullptr;
    uikit::GObject* playerBar = player ? PlayerBar.Get() : nullptr;
    std::vector<uikit::Rect> panels;
    // Only visible panels push the bars away, so a panel hidden by an event frees its space at the
    // next placement.
    for (uikit::GObject* o : {static_cast<uikit::GObject*>(BossCom.Get()),
                              static_cast<uikit::GObject*>(PlayerCom.Get())})
        if (o && o->visible()) panels.push_back(Box(o));
    uikit::Rect b = bossBar ? over(bossBar, boss, mBossTop) : uikit::Rect{};
    uikit::Rect p = playerBar ? over(playerBar, player, mPlayerTop) : uikit::Rect{};
    KeepClear(b, p, panels, pane->size());
    if (bossBar) bossBar->SetXY(b.x, b.y);
    if (playerBar) playerBar->SetXY(p.x, p.y);
}

void FightCom::OnUpdate() {
    UIBase::OnUpdate();
    if (isShowing()) SetComPos();
}

void FightCom::HideBossCom(const Values&) {
    SetShown(BossCom.Get(), false);
    SetShown(BossBar.Get(), false);
}

void FightCom::HidePlayerCom(const Values&) {
    SetShown(PlayerCom.Get(), false);
    SetShown(PlayerBar.Get(), false);
}

void FightCom::RefreshBossHp(const Values&) {
    BossEntity* boss = BossEntity::Instance.Get();
    PlayerEntity* player = PlayerEntity::Instance.Get();
    if (!boss) return;
    // The number that floats up is the striker's attack value, not the health actually lost;
    // without a striker it reads 0.
    Refresh(BossBar.Get(), bossBloodImg.Get(), bossHp.Get(), boss->hp, BossHp,
            player ? player->GetAttack() : 0);
}

void FightCom::RefreshPlayerHp(const Values&) {
    BossEntity* boss = BossEntity::Instance.Get();
    PlayerEntity* player = PlayerEntity::Instance.Get();
    if (!player) return;
    Refresh(PlayerBar.Get(), playerBloodImg.Get(), playerHp.Get(), player->hp, PlayerHp,
            boss ? boss->GetAttack() : 0);
}

void FightCom::Refresh(uikit::GProgressBar* bar, uikit::GImage* fill, uikit::GTextField* text,
                       double hp, float full, int strikerDamage) {
    if (!bar) return;
    // The old tween is dropped and the new one starts from the value the bar shows now, so quick
    // hits run on without a jump back.
    if (engine::Tweens::IsTweening(bar)) engine::Tweens::Kill(bar);
    // A zero full-health mark shows an empty bar rather than 0/0.
    float v = full > 0 ? float(hp / double(full) * 100.0) : 0.0f;
    // The fill image takes the new share at once, while the bar's value and text wait 0.3 s and
    // then follow over 0.3 s. With full 80 and hp 60, v is 75, the fill is 0.75 and the text runs
    // to 60.
    if (fill) fill->SetFillAmount(v * 0.01f);
    engine::Handle<uikit::GProgressBar> bh(bar);
    engine::Handle<uikit::GTextField> th(text);
    engine::Tweens::To(bar->value(), v, 0.3f)
        .SetDelay(0.3f)
        .SetTarget(bar)
        .OnUpdate([bh, th, full](float value) {
            if (uikit::GProgressBar* b = bh.Get()) b->SetValue(value);
            if (uikit::GTextField* t = th.Get())
                t->SetText(std::to_string(int64_t(double(full) * value / 100.0)));
        });
    uikit::GComponent* item = GetOneDamageItem();
    if (!item) return;
    // Set before StackClear, which compares positions. The number stays where the bar stood at the
    // hit, since SetComPos moves only the bars.
    item->SetXY(bar->x() + bar->width() * 0.5f, bar->y());
    StackClear(item);
    if (uikit::GObject* d = item->GetChild("damage"))
        if (uikit::GTextField* t = d->asTextField()) {
            // Appended, not "-" + string: g++ 12 warns falsely (-Wrestrict) on that form when
            // inlined.
            std::string text = "-";
            text += std::to_string(strikerDamage);
            t->SetText(text);
        }
    engine::Handle<uikit::GComponent> ih(item);
    engine::Handle<FightCom> self(this);
    // The window or the item may be gone after 1.5 s, so both handles are checked before the item
    // is put back.
    engine::Tweens::Delay(1.5f, [self, ih] {
        if (FightCom* w = self.Get())
            if (uikit::GComponent* i = ih.Get()) w->RecycleDamageItem(i);
    });
}

void FightCom::StackClear(uikit::GComponent* item) {
    // Numbers 0.2 s apart (a double strike) would print over each other: each new one stands
    // above the ones still showing in its place.
    const float step = item->height() * 0.8f;
    // With a step of 40 and numbers showing at y 300 and 260, a new one at 300 moves to 260 and
    // then to 220, where a distance of exactly 40 no longer clashes. The pass count is limited by
    // the size of mLive, so the loop ends even if a clash remains.
    for (size_t guard = 0; guard <= mLive.size(); ++guard) {
        bool clash = false;
        for (const auto& h : mLive) {
            const uikit::GComponent* o = h.Get();
            if (o && o != item && std::abs(o->x() - item->x()) < item->width() * 0.5f &&
                std::abs(o->y() - item->y()) < step) {
                clash = true;
                break;
            }
        }
        if (!clash) return;
        item->SetY(item->y() - step);
    }
}

uikit::GComponent* FightCom::GetOneDamageItem() {
    uikit::GComponent* item = nullptr;
    // The item that has waited longest is taken first, and entries whose object is gone are
    // dropped on the way. A new item is created only when none is left.
    while (!item && !damageList.empty()) {
        item = damageList.front().Get();
        damageList.erase(damageList.begin());
    }
    if (!item) {
        uikit::GObject* o = uikit::UIPackage::CreateObject("FightPackage", "damageCom");
        item = o ? o->asCom() : nullptr;
        if (!item) {
            // An object that is not a component is of no use here and has not been handed to any
            // parent or list, so it is disposed of at once.
            if (o) o->Dispose();
            return nullptr;
        }
        // The numbers take no touches, so they cannot block what lies under them. A reused item
        // keeps this setting.
        item->SetTouchable(false);
    }
    if (uikit::GComponent* pane = contentPane()) pane->AddChild(item);
    item->SetVisible(true);
    // The item is listed as live before its caller places it, which is why StackClear has to leave
    // out the item itself.
    mLive.push_back(engine::Handle<uikit::GComponent>(item));
    return item;
}

void FightCom::RecycleDamageItem(uikit::GComponent* item) {
    if (!item) return;
    item->SetVisible(false);
    // Detached but not disposed, so that GetOneDamageItem can add the same object to the pane
    // again.
    item->RemoveFromParent();
    damageList.push_back(engine::Handle<uikit::GComponent>(item));
    // Entries whose object is gone are cleared out along with this one, so mLive does not grow
    // with dead handles.
    std::erase_if(mLive, [item](const engine::Handle<uikit::GComponent>& h) {
        return !h.Get() || h.Get() == item;
    });
}

}  // namespace game
