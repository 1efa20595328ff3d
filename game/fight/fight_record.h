#pragma once
// What the fight did, for the trace and for whoever asks how it went: its start with both
// sides' statistics, every hit, and its one end. Reset when a fighter pair is built.
#include <string>

#include "engine/core/engine.h"

namespace game {

class FightRecord : public engine::Service {
  public:
    explicit FightRecord(engine::Engine&) {}
    static FightRecord& Get();

    bool started = false;
    bool ended = false;
    std::string winner;  // "player" | "boss" once ended
    int tile = -1;       // where the boss landed, -1 when it did not
    int playerHits = 0;  // hits the boss took
    int bossHits = 0;    // hits the player took
    // The outcome screen has paid this fight's level and money, and the victory its gem
    // reward: a second showing for the same fight pays neither again.
    bool settled = false;
    bool rewardPaid = false;

    // A new fight is being set up.
    static void Reset();
    // The fight switch went on: writes `fight_start`.
    static void Start();
    // Opens the fight HUD, unless the fight is already over by then.
    static void OpenHud();
    static void Hit(const char* attacker, float damage, double hpLeft);
    // The first end of a fight counts; any later call changes nothing.
    static void End(const char* winner, int tile);
};

}  // namespace game
