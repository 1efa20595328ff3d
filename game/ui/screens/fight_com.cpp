#include "game/ui/screens/fight_com.h"

#include <string>

#include "engine/render/camera.h"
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

}  // namespace

void FightCom::OnInit() {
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
    if (on == mListening) return;
    mListening = on;
    EventManager& em = EventManager::Instace();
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
    bool playerUp = player && player->hp > 0 && (!boss || !boss->isDead);
    SetShown(BossCom.Get(), bossUp);
    SetShown(BossBar.Get(), bossUp);
    SetShown(PlayerCom.Get(), playerUp);
    SetShown(PlayerBar.Get(), playerUp);
}

void FightCom::SetComPos() {
    engine::Camera* cam = engine::Camera::main();
    uikit::GRoot& root = uikit::GRoot::Get();
    if (!cam) return;
    float screenH = root.height() * root.contentScaleFactor();
    auto project = [&](engine::Transform* t) {
        engine::Vec3 s = cam->WorldToScreenPoint(t->position());
        return root.GlobalToLocal({s.x, screenH - s.y});
    };
    auto place = [](uikit::GObject* o, engine::Vec2 at, float dy) {
        if (o) o->SetXY(at.x - o->width() * 0.5f, at.y + dy);
    };
    LevelManager& lm = LevelManager::Instance();
    if (engine::Transform* b = lm.Boss.Get()) {
        engine::Vec2 p = project(b);
        place(BossCom.Get(), p, -530);
        place(BossBar.Get(), p, -410);
    }
    if (engine::Transform* pl = lm.Player.Get()) {
        engine::Vec2 p = project(pl);
        place(PlayerCom.Get(), p, 50);
        place(PlayerBar.Get(), p, -470);
    }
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
    if (engine::Tweens::IsTweening(bar)) engine::Tweens::Kill(bar);
    // A zero full-health mark shows an empty bar rather than 0/0.
    float v = full > 0 ? float(hp / double(full) * 100.0) : 0.0f;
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
    item->SetXY(bar->x() + bar->width() * 0.5f, bar->y());
    if (uikit::GObject* d = item->GetChild("damage"))
        if (uikit::GTextField* t = d->asTextField())
            t->SetText("-" + std::to_string(strikerDamage));
    engine::Handle<uikit::GComponent> ih(item);
    engine::Handle<FightCom> self(this);
    engine::Tweens::Delay(1.5f, [self, ih] {
        if (FightCom* w = self.Get())
            if (uikit::GComponent* i = ih.Get()) w->RecycleDamageItem(i);
    });
}

uikit::GComponent* FightCom::GetOneDamageItem() {
    uikit::GComponent* item = nullptr;
    while (!item && !damageList.empty()) {
        item = damageList.front().Get();
        damageList.erase(damageList.begin());
    }
    if (!item) {
        uikit::GObject* o = uikit::UIPackage::CreateObject("FightPackage", "damageCom");
        item = o ? o->asCom() : nullptr;
        if (!item) {
            if (o) o->Dispose();
            return nullptr;
        }
        item->SetTouchable(false);
    }
    if (uikit::GComponent* pane = contentPane()) pane->AddChild(item);
    item->SetVisible(true);
    ++mLiveItems;
    return item;
}

void FightCom::RecycleDamageItem(uikit::GComponent* item) {
    if (!item) return;
    item->SetVisible(false);
    item->RemoveFromParent();
    damageList.push_back(engine::Handle<uikit::GComponent>(item));
    --mLiveItems;
}

}  // namespace game
