/*
 * Keeps the record of the current fight in one engine service, which the static functions fetch
 * for themselves. Reset clears it for a new fight, Start logs both sides' statistics, Hit counts
 * blows as they land, and End stores the winner once. Reset has to come between two fights: Start
 * does not clear the ended flag, so the second fight's End would be ignored.
 */
#include "game/fight/fight_record.h"
#include "game/fight/fight_stats.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/core/local_data.h"
#include "game/core/trace.h"
#include "game/fight/boss_entity.h"
#include "game/fight/player_entity.h"
#include "game/level/level_flow.h"
#include "game/ui/framework/window_manager.h"

namespace game {

namespace {

// Health in the trace: two decimals are what the HUD could ever tell apart.
double Round2(double v) {
    // 12.346 becomes 1234.6, rounds to 1235 and gives 12.35.
    return std::round(v * 100.0) / 100.0;
}

}  // namespace

FightRecord& FightRecord::Get() {
    return engine::Engine::Get().Service<FightRecord>();
}

void FightRecord::Reset() {
    FightRecord& r = Get();
    r.started = r.ended = false;
    r.winner.clear();
    r.tile = -1;
    r.playerHits = r.bossHits = 0;
    // Clearing these lets the outcome screen pay again for the new fight.
    r.settled = r.rewardPaid = false;
}

void FightRecord::Start() {
    FightRecord& r = Get();
    r.started = true;
    LevelFlow& lm = LevelFlow::Instance();
    PlayerEntity* p = PlayerEntity::Instance.Get();
    BossEntity* b = BossEntity::Instance.Get();
    engine::Log::Info("fight: starts at level {}", LocalData::Instance().Level());
    // A fighter that does not exist is written with zeros. The player's numbers are right only if
    // its InitSomething has run before this.
    Trace::Write("fight_start", {{"level", LocalData::Instance().Level()},
                                 {"attack_grade", lm.AttackGrade},
                                 {"speed_grade", lm.SpeedGrade},
                                 {"hp_grade", LocalData::Instance().HpGrade()},
                                 {"player_hp", p ? Round2(p->hp) : 0.0},
                                 {"player_attack", p ? p->GetAttack() : 0},
                                 {"player_speed", p ? Round2(p->speed) : 0.0},
                                 {"boss_hp", b ? Round2(b->hp) : 0.0},
                                 {"boss_attack", b ? b->GetAttack() : 0},
                                 {"boss_speed", b ? Round2(b->speed) : 0.0}});
}

void FightRecord::OpenHud() {
    // A boss beaten before the HUD was due leaves it closed: nothing is left to show.
    if (!LevelFlow::Instance().mFightAction) return;
    WindowManager::Instance().OpenWnd(wnd::FightCom);
}

void FightRecord::Hit(const char* attacker, float damage, double hpLeft) {
    FightRecord& r = Get();
    (std::string(attacker) == "player" ? r.playerHits : r.bossHits)++;
    // hpLeft is the health after the blow, already held at 0 by TakeBlow. WholeStat cuts the
    // fraction off, so 12.9 damage is written as 12.
    Trace::Write(
        "hit",
        {{"attacker", attacker}, {"damage", WholeStat(damage)}, {"hp_left", Round2(hpLeft)}});
}

void FightRecord::End(const char* winner, int tile) {
    FightRecord& r = Get();
    if (r.ended) return;
    r.ended = true;
    r.winner = winner;
    r.tile = tile;
    engine::Log::Info("fight: {} wins", winner);
    Trace::Write("fight_end", {{"winner", winner}, {"tile", tile}});
}

}  // namespace game
