#pragma once
// The bosses: the fight boss (BossEntity), whose strength comes from the level number, strikes
// on its own timer and, beaten, is knocked back along the reward track as far as the player's
// remaining health carries it; and the gallery bosses idling on their pedestals
// (IdelBossEntity).
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/script.h"
#include "game/fight/fight_stats.h"

namespace game {

class BossEntity : public engine::Script {
  public:
    ENGINE_COMPONENT(BossEntity)
    static engine::Handle<BossEntity> Instance;

    static constexpr const char* Player_Idel = "idel";
    static constexpr const char* Player_Attack_danji = "Attack_danji";
    static constexpr const char* Player_Hit = "hit";
    static constexpr const char* Player_Run = "Run_Uneqip";
    static constexpr const char* Player_Diestar = "diestar";
    static constexpr const char* Player_Falling_Back = "Falling_Back";
    static constexpr const char* Player_Falling_Back_Down = "Falling_Back_Down";

    engine::Handle<engine::Animator> ani;
    engine::AnimatorStateInfo curAnimInfo;
    float curCd = 0;
    bool isCd = false;
    bool isPlayingAnim = false;
    bool isDead = false;
    std::string curAnimState;
    // Double: at high levels a float no longer drops by a player's hit.
    double hp = 0;
    float attack = 0;
    float speed = 0;
    int speedId = 1;

    void Awake() override;
    void Start() override;
    void Update() override;

    void PlayAnim(const std::string& state);
    void OnIdel() { PlayAnim(Player_Idel); }
    void OnRun() { PlayAnim(Player_Run); }
    void InitSomething();
    void Attck();
    void OnHit(float attck);
    void OnDiestar();
    void OnFallingBack();
    void Fly();
    void CheckAnimInfo();
    double GetBossHp() const { return hp; }
    int GetAttack() const { return WholeStat(attack); }
    int GetSpeddId() const { return speedId; }

    // The tile the flight aims at (-1 before the flight).
    int landingTile() const { return mTile; }

  private:
    bool mFlying = false;
    int mTile = -1;
};

class IdelBossEntity : public engine::Script {
  public:
    ENGINE_COMPONENT(IdelBossEntity)
    static constexpr const char* Player_Boss_Idel = "Standing_Idle";

    engine::Handle<engine::Animator> ani;
    std::string curAnimState;

    void Start() override;
    void PlayAnim(const std::string& state);
};

// Gives the body (child 1) of a fighter the enemy material.
void WearEnemyMaterial(engine::GameObject* fighter);

}  // namespace game
