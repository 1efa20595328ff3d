/*
 * Carries out the steps of a blow that are the same for both fighters, called from TakeBlow, and
 * filters repeated animation requests.
 */
#include "game/fight/fighter.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/camera/cm_cam_ctr.h"
#include "game/fight/fight_record.h"
#include "game/level/level_flow.h"

namespace game {

void Fighter::PlayAnim(const std::string& state) {
    if (state == curAnimState) return;
    // Remembered even when there is no animator. A second blow during "hit" therefore does not
    // restart that animation.
    curAnimState = state;
    if (engine::Animator* a = ani.Get()) a->CrossFade(state, 0);
}

void ShowBlow(engine::Transform* fighter) {
    if (CMCamCtr* cam = CMCamCtr::Instance.Get()) cam->SetCamVirabe();
    engine::Transform* c = fighter ? fighter->Find("hit") : nullptr;
    if (auto* ps = c ? c->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr)
        ps->Play();
}

void NoteBlow(const char* attacker, float damage, double hpLeft, bool killed) {
    FightRecord::Hit(attacker, damage, hpLeft);
    if (killed) LevelFlow::Instance().mFightAction = false;
}

}  // namespace game
