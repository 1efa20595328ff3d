// How the fight answers a steady finger: on level 1 with every grade 1 (cool-down 1 s, the
// boss striking 1.5 s after the last blow it took), the bot taps through the touch window and
// the landed hits and the stretches without one are counted.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/autoplay/fight_pace.h"
#include "game/autoplay/strike_bot.h"
#include "tests/game/fight_support.h"

namespace {

class FightPace : public test::FightFixture {
  protected:
    game::FightPace Tap(float rate, float seconds) {
        game::StrikeBot bot(rate);
        game::FightPace pace;
        for (int f = 0; f < int(seconds * 100); ++f) {
            engine.RunFrames(1);
            bot.Tick();
            pace.Sample(bot.taps(), engine::Time::unscaledTime());
        }
        return pace;
    }
    void StartLongFight() {
        engine::Random::InitState(1);
        StartFight(1);
        ASSERT_FLOAT_EQ(player()->speed, 1.0f);  // grade 1
        boss()->hp = 1e9;
        player()->hp = player()->maxHp = 1e9f;
    }
};

// Three taps a second chain the blows into combos: well over a third of the taps land (the
// long clips of old let barely more than a quarter land).
TEST_F(FightPace, ThreeTapsASecondRunTheCombos) {
    StartLongFight();
    game::FightPace pace = Tap(3, 20);
    ASSERT_GE(pace.taps, 55);
    EXPECT_GE(pace.hits * 10, pace.taps * 4) << pace.hits << " hits of " << pace.taps;
}

// Two taps a second: every blow is over before the next tap, the tap after the cool-down lands
// before the boss's timer runs out, so the boss never strikes and no stretch is longer than
// the boss's 1.5 s.
TEST_F(FightPace, TwoTapsASecondKeepTheBossFromStriking) {
    StartLongFight();
    const int bossHitsBefore = record().bossHits;
    game::FightPace pace = Tap(2, 20);
    EXPECT_EQ(record().bossHits, bossHitsBefore);
    EXPECT_LT(pace.longestGap, boss()->speed);
    EXPECT_GE(pace.hits * 3, pace.taps - 1);
}

// Nothing counts while the fight is off: a finger before the run has ended lands nothing and
// leaves no stretch.
TEST_F(FightPace, OnlyTheRunningFightCounts) {
    BootOn(1);
    game::FightPace pace = Tap(3, 1);
    EXPECT_EQ(pace.taps, 0);
    EXPECT_EQ(pace.hits, 0);
    EXPECT_EQ(pace.longestGap, 0);
}

}  // namespace
