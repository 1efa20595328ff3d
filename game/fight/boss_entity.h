#pragma once
// The bosses: the fight boss (BossEntity), whose strength comes from the level number, strikes
// on its own timer and, beaten, is knocked back along the reward track as far as the player's
// remaining health carries it; and the gallery bosses idling on their pedestals
// (IdelBossEntity).
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/script.h"
#include "game/fight/fight_stats.h"
#include "game/fight/fighter.h"

namespace game {

class BossEntity : public Fighter {
  public:
    ENGINE_COMPONENT(BossEntity)
    static engine::Handle<BossEntity> Instance;

    static constexpr const char* Player_Diestar = "diestar";
    static constexpr const char* Player_Falling_Back = "Falling_Back";
    static constexpr const char* Player_Falling_Back_Down = "Falling_Back_Down";

    bool isDead = false;
    // Double: at high levels a float no longer drops by a player's hit.
    double hp = 0;
    int speedId = 1;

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

    void Awake() override;
    void Start() override;
    void Update() override;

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
