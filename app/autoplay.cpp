#include "app/autoplay.h"

#include "engine/core/core.h"
#include "game/fight/fight_record.h"
#include "game/level/level_manager.h"

namespace app {

bool Autoplay::Tick() {
    if (!active()) return false;
    bot_.Tick();
    if (bot_.state() == game::StrokeBot::State::Failed) return true;
    if (!game::LevelManager::Instance().ballPhaseOver()) return false;
    if (!ballOver_) {
        ballOver_ = true;
        engine::Log::Info("autoplay: ball phase of level {} over (hinges {} of {})", played_ + 1,
                          bot_.hinges(), bot_.expectedHinges());
    }
    strikes_.Tick();
    const game::FightRecord& fight = game::FightRecord::Get();
    // The staging takes about 10 s; a fight that never starts ends the run.
    if (!fight.started && ++waited_ > 6000) {
        engine::Log::Error("autoplay: the fight of level {} never started", played_ + 1);
        return true;
    }
    if (!fight.ended) return false;
    // The outcome screen opens 1 s after the boss lands or 2 s after the player falls.
    if (++after_ < 250) return false;
    engine::Log::Info("autoplay: level {} fight over, {} wins after {} taps", played_ + 1,
                      fight.winner, strikes_.taps());
    ++played_;
    return true;
}

}  // namespace app
