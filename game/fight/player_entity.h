#pragma once
// The player's fighter: runs to its spot once armed, takes its statistics from the upgrade
// table, and turns every touch of the fight into a blow of a three-step combo (single strike,
// double strike, thrust). The boss strikes back on its own timer; a dead player leads to the
// defeat screen two seconds later.
#include <string>

#include "game/fight/fight_stats.h"
#include "game/fight/fighter.h"

namespace game {

class PlayerEntity : public Fighter {
  public:
    ENGINE_COMPONENT(PlayerEntity)
    static engine::Handle<PlayerEntity> Instance;

    // The statistics before the fight loads them from the upgrade table.
    PlayerEntity() {
        attack = 20;
        speed = 0.4f;
    }

    static constexpr const char* Player_Attack_lianji = "Attack_lianji";
    static constexpr const char* Player_Attack_zhici = "Attack_zhici";
    static constexpr const char* Player_Dead = "Dead_02";

    int attckType = 0;
    bool isLianji = false;
    float maxHp = 9999;
    float hp = 9999;

    void Awake() override;
    void Start() override;
    void Update() override;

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
