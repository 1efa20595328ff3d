#pragma once
// The player's persistent state. Nothing is cached: every read goes to the preference store
// (with the default for a key never written), every write straight to it.
//
// Reads are clamped to the range the game can use, without rewriting the stored value: a
// tampered or corrupt store can neither index past the tables nor hand out free upgrades.
// Each clamped key is logged once per process.
#include <set>
#include <string>

#include "engine/core/engine.h"

namespace game {

class LocalData : public engine::Service {
  public:
    explicit LocalData(engine::Engine&) {}
    static LocalData& Instance();

    // Highest grade: the upgrade table's row count.
    static constexpr int kMaxGrade = 50;

    int Level();  // >= 1
    void SetLevel(int v);
    int Money();  // >= 0
    void SetMoney(int v);
    int Gem();  // >= 0
    void SetGem(int v);
    int Virabe();  // 0 = vibration on, 1 = off (any stored non-zero reads as 1)
    void SetVirabe(int v);
    int VirabeLevel();
    void SetVirabeLevel(int v);
    int MainPairGuideStepe();  // >= 1
    void SetMainPairGuideStepe(int v);
    int PowerNum();
    void SetPowerNum(int v);
    std::string PowerTimerCut();
    void SetPowerTimerCut(const std::string& v);
    int LevelResidueTime();
    void SetLevelResidueTime(int v);
    int TipProp();
    void SetTipProp(int v);
    int AttGrade();  // 1 .. kMaxGrade
    void SetAttGrade(int v);
    int SpeedGrade();  // 1 .. kMaxGrade
    void SetSpeedGrade(int v);
    int HpGrade();  // 1 .. kMaxGrade
    void SetHpGrade(int v);
    std::string SkinId();
    void SetSkinId(const std::string& v);

    // The level whose victory's gem reward is still owed: stored in the same commit as the win
    // and removed in the same commit as the payment, so a reward the game was ended before is
    // offered again at the next start, and paid once. 0 when nothing is owed.
    int PendingRewardLevel();  // >= 0
    void SetPendingRewardLevel(int level);
    void ClearPendingRewardLevel();

    // Adds to a currency without wrapping past the 32-bit range.
    void AddMoney(int delta);
    void AddGem(int delta);

  private:
    int ReadClamped(const char* key, int def, int lo, int hi);
    std::set<std::string> loggedKeys_;
};

// a + b, saturated to the 32-bit signed range.
int SaturatingAdd(int a, int b);

}  // namespace game
