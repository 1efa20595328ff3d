#pragma once
// The kinds the game counts by, each named once: the three upgradeable fighter statistics and
// the two power boxes. The numbers are the ones the layouts store (a box's BoxType) and the
// traces name, so they never change.
#include <span>

namespace game {

class LocalData;
struct Update_ConfigData;

// A statistic the home bar sells an upgrade of.
enum class StatKind { Speed = 1, Attack = 2, Health = 3 };

// Everything that differs between the statistics, in one row each: the name the purchase trace
// gives, the stored grade it raises and the upgrade table's price column.
struct StatRow {
    StatKind kind;
    const char* name;
    int (LocalData::*grade)();
    void (LocalData::*setGrade)(int);
    int Update_ConfigData::*cost;
};
std::span<const StatRow> StatRows();
// The row of `kind` (every kind has one).
const StatRow& Stat(StatKind kind);
int StoredGrade(StatKind kind);
void SetStoredGrade(StatKind kind, int grade);
int PriceOf(StatKind kind, const Update_ConfigData& row);

// A power box. None stands for a box that has no step to give.
enum class BoxKind { None = -1, Attack = 0, Speed = 1 };
// "attack" or "speed", as the traces name the boxes ("none" for None).
const char* BoxName(BoxKind kind);
// A stored BoxType read as a kind; a number that is no box reads as None (the asset check
// refuses such a layout).
BoxKind BoxKindOf(int boxType);

}  // namespace game
