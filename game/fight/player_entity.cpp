/*
 * Turns touches into blows on the boss and takes the boss's blows in return. MoveToIdelPos runs
 * the fighter to its place and then switches the fight on. From there Attck strikes at once or
 * remembers the touch, and CheckAnimInfo, on the frame an attack animation ends, either chains the
 * next combo step or starts the cooldown. Both depend on attckType, the next step, and isLianji,
 * the remembered touch. Update stops with the fight switch, so nothing here replaces the death
 * pose with idle.
 */
#include "game/fight/player_entity.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "game/camera/cm_cam_ctr.h"
#include "game/core/event_manager.h"
#include "game/core/local_data.h"
#include "game/fight/boss_entity.h"
#include "game/fight/fight_record.h"
#include "game/fight/fight_stats.h"
#include "game/level/level_flow.h"
#include "game/ui/framework/window_manager.h"

namespace game {

engine::Handle<PlayerEntity> PlayerEntity::Instance;

void PlayerEntity::Awake() {
    Instance = engine::Handle<PlayerEntity>(this);
}

void PlayerEntity::Start() {
    ani = engine::Handle<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
    attckType = 0;
    PlayAnim(Player_Idel);
}

void PlayerEntity::InitSomething() {
    const auto& table = Update_Config::GetAll();
    LevelFlow& lm = LevelFlow::Instance();
    // A grade without a row leaves the value as it was, so the constructor's defaults stay in
    // force.
    if (const Update_ConfigData* r = GradeRow(table, LocalData::Instance().HpGrade()))
        maxHp = hp = float(r->HP);
    if (const Update_ConfigData* r = GradeRow(table, lm.AttackGrade)) attack = float(r->ATK);
    // The table holds thousandths of a second: 400 becomes 0.4.
    if (const Update_ConfigData* r = GradeRow(table, lm.SpeedGrade))
        speed = float(r->SPEED) / 1000.0f;
}

void PlayerEntity::MoveToIdelPos() {
    PlayAnim(Player_Run);
    engine::Transform* t = transform();
    engine::GameObject* spot = engine::GameObject::Find("Fight/Idel");
    // Without the spot the fighter runs in place for the second, and the fight still starts.
    engine::Vec3 to = spot ? spot->transform()->position() : t->position();
    engine::Tweens::To(t->position(), to, 1.0f)
        .SetEase(engine::Ease::Linear)
        .SetTarget(gameObject())
        .OnUpdate([this](engine::Vec3 p) { transform()->SetPosition(p); })
        .OnComplete([this] {
            LevelFlow& lm = LevelFlow::Instance();
            if (CMCamCtr* cam = CMCamCtr::Instance.Get()) {
                cam->SetBrainBlend(0.5f);
                cam->SetAnyCamActive(5);
                cam->SetAnyCamFollowTarget(5, lm.Boss.Get());
            }
            PlayAnim(Player_Idel);
            lm.mFightAction = true;
            // Has to come before FightRecord::Start, which writes the player's health, attack and
            // speed to the trace.
            InitSomething();
            FightRecord::Start();
            engine::Tweens::Delay(
                0.5f, [] { FightRecord::OpenHud(); }, gameObject());
        });
    engine::Vec3 e = t->localEulerAngles();
    engine::Tweens::To(e, engine::Vec3(0.0f), 0.2f)
        .SetTarget(gameObject())
        .OnUpdate([this](engine::Vec3 v) { transform()->SetLocalEulerAngles(v); });
}

void PlayerEntity::StrikeBoss() {
    if (BossEntity* b = BossEntity::Instance.Get()) b->OnHit(attack);
}

void PlayerEntity::Attck() {
    if (!gameObject() || gameObject()->IsDestroying() || hp <= 0) return;
    // A touch that comes too early is not a blow. It only marks that the combo should go on, and
    // CheckAnimInfo uses the mark when the current attack ends.
    if (curCd > 0 || isCd || isPlayingAnim) {
        isLianji = true;
        return;
    }
    isLianji = false;
    isPlayingAnim = true;
    BossEntity* boss = BossEntity::Instance.Get();
    // Read before the strike, which lowers it. With attack 20 and 15 health left, 20 - 15 >= 0
    // marks this as the finishing blow; read afterwards, the health would already be 0.
    double h = boss ? boss->hp : 0;
    StrikeBoss();
    if (double(attack) - h >= 0) {
        engine::Time::SetTimeScale(0.3f);
        attckType = 0;
        PlayAnim(Player_Attack_zhici);
        // The killing blow has switched the fight off, so CheckAnimInfo no longer runs to restore
        // the time scale; this delay does it.
        engine::Tweens::Delay(0.5f, [] {
            if (engine::Time::timeScale() != 1.0f) engine::Time::SetTimeScale(1.0f);
        });
        return;
    }
    switch (attckType) {
        case 0:
            attckType = 1;
            PlayAnim(Player_Attack_danji);
            // A draw of 0.85 sets the step back to 0, and the cooldown follows even if a touch was
            // remembered. A draw of 0.5 leaves step 1, so a remembered touch leads to the double
            // strike.
            if (engine::Random::value() >= 0.8f) attckType = 0;
            break;
        case 1:
            attckType = 2;
            PlayAnim(Player_Attack_lianji);
            // The second cut of the double strike lands only while the fight is still on: after
            // either side died it would hit a corpse or win a lost fight.
            engine::Tweens::Delay(
                0.2f,
                [this] {
                    if (LevelFlow::Instance().mFightAction && hp > 0) StrikeBoss();
                },
                this);
            // Here a low draw is needed to go on: 0.1 keeps step 2 and allows the thrust, while
            // 0.5 ends the combo.
            if (engine::Random::value() >= 0.2f) attckType = 0;
            break;
        default:
            attckType = 0;
            PlayAnim(Player_Attack_zhici);
            break;
    }
}

void PlayerEntity::OnHit(float dmg) {
    // A dead fighter is not struck again: the death runs once.
    if (hp <= 0) return;
    // Being struck ends the combo.
    attckType = 0;
    if (TakeBlow(*this, dmg, "boss")) {
        EventManager::Instace().EmitEvent(EventKey::HidePlayerCom, {});
        // Must follow TakeBlow, which asks for "hit"; the last request is the one that stays.
        PlayAnim(Player_Dead);
        FightRecord::End("boss", -1);
        engine::Tweens::Delay(
            2.0f,
            [this] {
                engine::GameObject* g = gameObject();
                if (!g || g->IsDestroying()) return;
                engine::Destroy(g);
                WindowManager& wm = WindowManager::Instance();
                wm.CloseWnd(wnd::GameCom.resName);
                wm.OpenWnd(wnd::FailCom);
            },
            gameObject());
    }
    EventManager::Instace().EmitEvent(EventKey::RefreshPlayerHp, {});
}

void PlayerEntity::CheckAnimInfo() {
    engine::Animator* a = ani.Get();
    if (!a) return;
    curAnimInfo = a->GetCurrentAnimatorStateInfo(0);
    if (curAnimInfo.IsName(Player_Hit) && curAnimInfo.normalizedTime >= 1) PlayAnim(Player_Idel);
    if ((curAnimInfo.IsName(Player_Attack_danji) || curAnimInfo.IsName(Player_Attack_lianji) ||
         curAnimInfo.IsName(Player_Attack_zhici)) &&
        curAnimInfo.normalizedTime >= 1) {
        isPlayingAnim = false;
        PlayAnim(Player_Idel);
        // A chained step skips the cooldown. isPlayingAnim and isCd must both be cleared first, or
        // Attck would just remember the touch again. At step 0 the combo is over, and the
        // remembered touch is dropped when the next attack starts.
        if (attckType != 0 && isLianji) {
            isCd = false;
            Attck();
        } else {
            isCd = true;
            attckType = 0;
            curCd = speed;
        }
        if (engine::Time::timeScale() != 1.0f) engine::Time::SetTimeScale(1.0f);
    }
}

void PlayerEntity::Update() {
    if (!LevelFlow::Instance().mFightAction) return;
    CheckAnimInfo();
    if (curCd > 0) {
        curCd -= engine::Time::deltaTime();
        if (curCd <= 0) isCd = false;
    }
}

}  // namespace game
