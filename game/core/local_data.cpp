/*
 * Reads and writes the player's state through the preference store, one key per value. Setters
 * store what they are given; where a range applies, it is enforced on the way out, by ReadClamped
 * or by the getter itself, and other getters return the stored value as it is. The currency adders
 * combine a getter, SaturatingAdd and a setter.
 */
#include "game/core/local_data.h"

#include <climits>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace game {

using engine::Prefs;

LocalData& LocalData::Instance() {
    return engine::Engine::Get().Service<LocalData>();
}

int SaturatingAdd(int a, int b) {
    // Summed in a wider type because signed int overflow is undefined: INT_MAX + 1 is held exactly
    // here, then cut back to INT_MAX.
    long long s = (long long)a + b;
    if (s > INT_MAX) return INT_MAX;
    if (s < INT_MIN) return INT_MIN;
    return int(s);
}

// With the range 1 to 50, a stored 73 reads as 50 and a stored -4 as 1. The default passes the
// same check, so it has to lie within lo and hi.
int LocalData::ReadClamped(const char* key, int def, int lo, int hi) {
    int v = Prefs::GetInt(key, def);
    if (v >= lo && v <= hi) return v;
    int clamped = v < lo ? lo : hi;
    // insert reports true only for a key not yet in the set, which limits the log to the first bad
    // read.
    if (loggedKeys_.insert(key).second)
        engine::Log::Info("player data: stored {} = {} is out of range, read as {}", key, v,
                          clamped);
    return clamped;
}

int LocalData::Level() {
    return ReadClamped("Level", 1, 1, INT_MAX);
}
void LocalData::SetLevel(int v) {
    Prefs::SetInt("Level", v);
}
int LocalData::Money() {
    return ReadClamped("Money", 1000, 0, INT_MAX);
}
void LocalData::SetMoney(int v) {
    Prefs::SetInt("Money", v);
}
int LocalData::Gem() {
    return ReadClamped("Gem", 0, 0, INT_MAX);
}
void LocalData::SetGem(int v) {
    Prefs::SetInt("Gem", v);
}
// Not read through ReadClamped, which would turn a stored -3 into 0 and so switch vibration on;
// here a value other than 0 or 1 reads as 1, off.
int LocalData::Virabe() {
    int v = Prefs::GetInt("Virabe", 0);
    if (v == 0 || v == 1) return v;
    if (loggedKeys_.insert("Virabe").second)
        engine::Log::Info("player data: stored Virabe = {} is out of range, read as 1", v);
    return 1;
}
void LocalData::SetVirabe(int v) {
    Prefs::SetInt("Virabe", v);
}
int LocalData::VirabeLevel() {
    return Prefs::GetInt("VirabeLevel", 1);
}
void LocalData::SetVirabeLevel(int v) {
    Prefs::SetInt("VirabeLevel", v);
}
int LocalData::MainPairGuideStepe() {
    return ReadClamped("MainPairGuideStepe", 1, 1, INT_MAX);
}
void LocalData::SetMainPairGuideStepe(int v) {
    Prefs::SetInt("MainPairGuideStepe", v);
}
int LocalData::PowerNum() {
    return Prefs::GetInt("PowerNum", 5);
}
void LocalData::SetPowerNum(int v) {
    Prefs::SetInt("PowerNum", v);
}
std::string LocalData::PowerTimerCut() {
    return Prefs::GetString("PowerTimerCut", "0");
}
void LocalData::SetPowerTimerCut(const std::string& v) {
    Prefs::SetString("PowerTimerCut", v);
}
int LocalData::LevelResidueTime() {
    return Prefs::GetInt("LevelResidueTime", 0);
}
void LocalData::SetLevelResidueTime(int v) {
    Prefs::SetInt("LevelResidueTime", v);
}
int LocalData::TipProp() {
    return Prefs::GetInt("TipProp", 3);
}
void LocalData::SetTipProp(int v) {
    Prefs::SetInt("TipProp", v);
}
int LocalData::AttGrade() {
    return ReadClamped("AttGrade", 1, 1, kMaxGrade);
}
void LocalData::SetAttGrade(int v) {
    Prefs::SetInt("AttGrade", v);
}
int LocalData::SpeedGrade() {
    return ReadClamped("SpeedGrade", 1, 1, kMaxGrade);
}
void LocalData::SetSpeedGrade(int v) {
    Prefs::SetInt("SpeedGrade", v);
}
int LocalData::HpGrade() {
    return ReadClamped("HpGrade", 1, 1, kMaxGrade);
}
void LocalData::SetHpGrade(int v) {
    Prefs::SetInt("HpGrade", v);
}
std::string LocalData::SkinId() {
    return Prefs::GetString("SkinId", "1");
}
void LocalData::SetSkinId(const std::string& v) {
    Prefs::SetString("SkinId", v);
}

int LocalData::PendingRewardLevel() {
    return ReadClamped("PendingRewardLevel", 0, 0, INT_MAX);
}
void LocalData::SetPendingRewardLevel(int level) {
    Prefs::SetInt("PendingRewardLevel", level);
}
// With the key gone, the next read falls back to the default 0, nothing owed.
void LocalData::ClearPendingRewardLevel() {
    Prefs::DeleteKey("PendingRewardLevel");
}

// Starts from the clamped balance, so adding 200 to a stored -50 writes 200, not 150.
void LocalData::AddMoney(int delta) {
    SetMoney(SaturatingAdd(Money(), delta));
}
void LocalData::AddGem(int delta) {
    SetGem(SaturatingAdd(Gem(), delta));
}

}  // namespace game
