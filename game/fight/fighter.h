#pragma once
// What the player's fighter and the fight boss share: the animation requests and the states
// both have, the attack timer's flags, attack and speed, and the blow that lands on either.
// Each fighter keeps its own health (the boss's is a double), its own defaults and its own
// states.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/script.h"

namespace game {

class Fighter : public engine::Script {
  public:
    static constexpr const char* Player_Idel = "idel";
    static constexpr const char* Player_Attack_danji = "Attack_danji";
    static constexpr const char* Player_Hit = "hit";
    static constexpr const char* Player_Run = "Run_Uneqip";

    engine::Handle<engine::Animator> ani;
    engine::AnimatorStateInfo curAnimInfo;
    float curCd = 0;
    bool isCd = false;
    bool isPlayingAnim = false;
    std::string curAnimState;
    // Damage per blow, and seconds between attacks.
    float attack = 0;
    float speed = 0;

    // Cross-fades to `state` at once; asking for the state last asked for does nothing.
    void PlayAnim(const std::string& state);
    void OnIdel() { PlayAnim(Player_Idel); }
    void OnRun() { PlayAnim(Player_Run); }
};

// The camera impulse and the particles of the fighter's child "hit".
void ShowBlow(engine::Transform* fighter);
// The trace line of a blow by `attacker`; a killing blow also switches the fight off.
void NoteBlow(const char* attacker, float damage, double hpLeft, bool killed);

// A blow lands on `f`, the same sequence for both sides: the camera shakes, the fighter's "hit"
// particles and state play, its own attack is cut off and its attack timer starts again from
// full, its health drops and never shows below 0, the trace notes the hit, and a killing blow
// switches the fight off. True when it killed; the caller adds what only its side does.
template <class F>
bool TakeBlow(F& f, float damage, const char* attacker) {
    ShowBlow(f.transform());
    f.PlayAnim(Fighter::Player_Hit);
    f.isCd = true;
    f.isPlayingAnim = false;
    f.curCd = f.speed;
    f.hp -= damage;
    const bool killed = f.hp <= 0;
    if (killed) f.hp = 0;
    NoteBlow(attacker, damage, f.hp, killed);
    return killed;
}

}  // namespace game
