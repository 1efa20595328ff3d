#pragma once
// The player's fighter: runs to its spot once armed, takes its statistics from the upgrade
// table, and turns every touch of the fight into a blow of a three-step combo (single strike,
// double strike, thrust). The boss strikes back on its own timer; a dead player leads to the
// defeat screen two seconds later.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/script.h"
#include "game/fight/fight_stats.h"

namespace game {

class PlayerEntity : public engine::Script {
  public:
    ENGINE_COMPONENT(PlayerEntity)
    static engine::Handle<PlayerEntity> Instance;

    static constexpr const char* Player_Idel = "idel";
    static constexpr const char* Player_Attack_danji = "Attack_danji";
    static constexpr const char* Player_Attack_lianji = "Attack_lianji";
    static constexpr const char* Player_Attack_zhici = "Attack_zhici";
    static constexpr const char* Player_Hit = "hit";
    static constexpr const char* Player_Run = "Run_Uneqip";
    static constexpr const char* Player_Dead = "Dead_02";

    engine::Handle<engine::Animator> ani;
    engine::AnimatorStateInfo curAnimInfo;
    float curCd = 0;
    bool isCd = false;
    bool isPlayingAnim = false;
    std::string curAnimState;
    int attckType = 0;
    bool isLianji = false;
    float maxHp = 9999;
    float hp = 9999;
    float attack = 20;
    float speed = 0.4f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void PlayAnim(const std::string& state);
    void OnIdel() { PlayAnim(Player_Idel); }
    void OnRun() { PlayAnim(Player_Run); }
    void InitSomething();
    // The run to "Fight/Idel"; at its end the fight switch goes on and the HUD opens.
    void MoveToIdelPos();
    virtual void Attck();
    void OnHit(float attack);
    void CheckAnimInfo();
    float GetPlayerMaxHp() const { return maxHp; }
    float GetPlayerHp() const { return hp; }
    int GetAttack() const { return WholeStat(attack); }

  private:
    void StrikeBoss();
};

}  // namespace game
