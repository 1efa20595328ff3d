/*
 * Runs the boss through a fight from first idle to landing. Update reads the animator and counts
 * the attack timer down while the fight switch is on, and a strike goes straight to the player's
 * OnHit. Blows from the player arrive in OnHit, where the last one starts a chain that the
 * animation state drives: the death pose ends, the boss flies along the track lighting tiles, then
 * the result is recorded and the end window opens. isDead and mFlying keep that chain from
 * starting twice. The pedestal boss shares just the enemy material and plays a single idle state.
 */
#include "game/fight/boss_entity.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/material.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "game/camera/cm_cam_ctr.h"
#include "game/core/event_manager.h"
#include "game/core/local_data.h"
#include "game/fight/fight_record.h"
#include "game/fight/fight_stats.h"
#include "game/fight/player_entity.h"
#include "game/level/level_flow.h"
#include "game/ui/framework/window_manager.h"

namespace game {

engine::Handle<BossEntity> BossEntity::Instance;

// Every material slot is replaced, and a renderer with an empty list gets one slot first. If the
// body, its renderer or the material is not found, the fighter keeps its look.
void WearEnemyMaterial(engine::GameObject* fighter) {
    engine::Transform* body = fighter ? fighter->transform()->GetChild(1) : nullptr;
    auto* r = body ? body->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    if (!r) return;
    if (auto m = engine::Resources::Load<engine::Material>("Material/Stickman-diren")) {
        auto mats = r->materials();
        if (mats.empty()) mats.resize(1);
        for (auto& s : mats) s = m;
        r->SetMaterials(std::move(mats));
    }
}

void BossEntity::Awake() {
    Instance = engine::Handle<BossEntity>(this);
}

void BossEntity::Start() {
    // The handle must be set before PlayAnim, which remembers the requested state even without an
    // animator and would then ignore a repeat of it.
    ani = engine::Handle<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
    InitSomething();
    PlayAnim(Player_Idel);
    // Needs the speed that InitSomething has just loaded, so the boss waits one full interval
    // before its first strike.
    curCd = speed;
    WearEnemyMaterial(gameObject());
}

void BossEntity::InitSomething() {
    BossStats s = BossStatsForLevel(LocalData::Instance().Level(), Update_Config::GetAll());
    hp = s.hp;
    attack = s.attack;
    speedId = s.speedId;
    speed = s.speed;
}

void BossEntity::CheckAnimInfo() {
    engine::Animator* a = ani.Get();
    if (!a) return;
    curAnimInfo = a->GetCurrentAnimatorStateInfo(0);
    if (curAnimInfo.IsName(Player_Hit) && curAnimInfo.normalizedTime >= 1) PlayAnim(Player_Idel);
    // This check has to run with the fight switch off, since the killing blow turns it off before
    // the death pose has played. Behind that switch the flight would never start.
    if (curAnimInfo.IsName(Player_Diestar)) {
        curAnimInfo = a->GetCurrentAnimatorStateInfo(0);
        if (curAnimInfo.normalizedTime >= 1) OnFallingBack();
    }
    // The wait begins when the strike's animation ends, so blows are further apart than speed
    // alone: a 1 second clip with speed 2 gives about 3 seconds.
    if (curAnimInfo.IsName(Player_Attack_danji) && curAnimInfo.normalizedTime >= 1) {
        isPlayingAnim = false;
        PlayAnim(Player_Idel);
        isCd = true;
        curCd = speed;
    }
}

void BossEntity::Update() {
    CheckAnimInfo();
    if (curCd > 0 && !isDead && LevelFlow::Instance().mFightAction) {
        curCd -= engine::Time::deltaTime();
        if (curCd <= 0) {
            // Cleared before the call because Attck refuses to strike while isCd is set.
            isCd = false;
            Attck();
        }
    }
}

void BossEntity::Attck() {
    PlayerEntity* p = PlayerEntity::Instance.Get();
    if (isCd || isPlayingAnim || !p) return;
    PlayAnim(Player_Attack_danji);
    isPlayingAnim = true;
    p->OnHit(attack);
}

void BossEntity::OnHit(float attck) {
    // The combo's delayed second cut or a late blow on a beaten boss changes nothing: the
    // death, the flight and the victory run once.
    if (isDead) return;
    // Each blow puts curCd back to speed, so quick hits hold the boss off: with speed 2 and 0.1
    // seconds left, a hit makes it wait 2 seconds again.
    if (TakeBlow(*this, attck, "player")) OnDiestar();
    EventManager::Instace().EmitEvent(EventKey::RefreshBossHp, {});
}

void BossEntity::OnDiestar() {
    isDead = true;
    EventManager::Instace().EmitEvent(EventKey::HideBossCom, {});
    EventManager::Instace().EmitEvent(EventKey::HidePlayerCom, {});
    // Replaces the "hit" state TakeBlow has just asked for; otherwise CheckAnimInfo would return
    // the boss to idle and never see the death pose.
    PlayAnim(Player_Diestar);
}

void BossEntity::OnFallingBack() {
    // The death pose is read every frame until the flight changes the state; fly once.
    if (mFlying) return;
    mFlying = true;
    PlayAnim(Player_Falling_Back);
    Fly();
}

void BossEntity::Fly() {
    CMCamCtr* cam = CMCamCtr::Instance.Get();
    if (cam) {
        cam->SetAnyCamActive(6);
        cam->SetAnyCamFollowTarget(6, transform());
    }
    PlayerEntity* p = PlayerEntity::Instance.Get();
    // Without a player the boss aims at tile 0.
    int k = p ? KnockBackTile(p->hp, p->maxHp) : 0;
    mTile = k;
    engine::GameObject* trackObj = engine::GameObject::Find("Fight/jiesuan");
    engine::Transform* track = trackObj ? trackObj->transform() : nullptr;
    engine::Transform* target = track ? track->GetChild(k) : nullptr;
    engine::Vec3 from = transform()->position();
    engine::Vec3 to = target ? target->position() : from;
    // 60 units take 0.6 seconds. With no target tile the distance and the duration are 0, and the
    // boss stays where it is.
    float duration = glm::length(to - from) / 100.0f;
    // Shared so that the count of lit tiles lasts from one update callback to the next, after Fly
    // has returned.
    auto next = std::make_shared<int>(0);
    engine::Handle<engine::Transform> trackH(track);
    engine::Tweens::To(from.z, to.z, duration)
        .SetEase(engine::Ease::InQuad)
        .SetTarget(gameObject())
        .OnUpdate([this, next, trackH](float z) {
            engine::Vec3 p = transform()->position();
            transform()->SetPosition({p.x, p.y, z});
            // Every tile the boss has reached lights, even when a fast frame passes several.
            engine::Transform* tr = trackH.Get();
            // Tiles are taken in child order, and the first one more than 0.2 ahead in z stops the
            // loop. With the boss at z 11.5 a tile at 12 waits; at 11.9 it lights. The bound of 29
            // matches the last tile number a landing can have.
            while (tr && *next < tr->childCount() && *next <= 29) {
                engine::Transform* tile = tr->GetChild(*next);
                if (tile->position().z - z > 0.2f) break;
                auto* r = tile->gameObject()->GetComponent<engine::Renderer>();
                auto m = engine::Resources::Load<engine::Material>("Material/Jiesuan/y" +
                                                                   std::to_string(*next));
                if (r && m) {
                    auto mats = r->materials();
                    if (mats.size() < 2) mats.resize(2);
                    mats[0] = mats[1] = m;
                    r->SetMaterials(std::move(mats));
                }
                ++*next;
            }
        })
        .OnComplete([this, k, trackH] {
            engine::Tweens::Delay(
                0.5f,
                [trackH, k] {
                    engine::Transform* tr = trackH.Get();
                    engine::Transform* tile = tr ? tr->GetChild(k) : nullptr;
                    engine::Transform* fx = tile ? tile->GetChild(1) : nullptr;
                    if (auto* ps =
                            fx ? fx->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr)
                        ps->Play();
                },
                gameObject());
            PlayAnim(Player_Falling_Back_Down);
            // The win is recorded on landing, not at the killing blow, so the record holds the
            // tile reached.
            FightRecord::End("player", k);
            engine::Tweens::Delay(
                1.0f,
                [] {
                    WindowManager& wm = WindowManager::Instance();
                    wm.CloseWnd(wnd::GameCom.resName);
                    wm.OpenWnd(wnd::EndCom);
                },
                gameObject());
        });
}

void IdelBossEntity::Start() {
    ani = engine::Handle<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
    PlayAnim(Player_Boss_Idel);
    WearEnemyMaterial(gameObject());
}

void IdelBossEntity::PlayAnim(const std::string& state) {
    if (state == curAnimState) return;
    curAnimState = state;
    if (engine::Animator* a = ani.Get()) a->Play(state, 0, 0);
}

}  // namespace game
