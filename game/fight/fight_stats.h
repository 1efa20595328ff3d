#pragma once
// The numbers of a fight: the boss's strength from the level number, the player's from the
// upgrade table's rows, and where a beaten boss lands on the 30-tile track.
#include <climits>
#include <map>
#include <string>

#include "game/content/update_config.h"

namespace game {

// Boss health stays below this so that every hit of at least one point still lowers it
// (doubles count whole points exactly far past it); without it high levels overflow.
inline constexpr double kMaxBossHp = 1e15;

struct BossStats {
    double hp = 0;
    float attack = 0;
    int speedId = 1;  // the grade shown in the HUD, not capped
    float speed = 0;  // seconds between attacks
};

// `level` is the stored level number (>= 1). The speed row is capped at the table's last row.
BossStats BossStatsForLevel(int level, const std::map<std::string, Update_ConfigData>& table);

// The row for grade `grade`, capped to the table's rows (null for an empty table).
const Update_ConfigData* GradeRow(const std::map<std::string, Update_ConfigData>& table, int grade);

// A statistic as a whole number for labels and the trace. A boss of a very late level hits
// harder than an int holds: the number stops at the int range instead of overflowing.
inline int WholeStat(double v) {
    if (!(v > double(INT_MIN))) return v != v ? 0 : INT_MIN;
    return v >= double(INT_MAX) ? INT_MAX : int(v);
}

// The tile (0..29) a boss lands on when the player has `hp` of `maxHp` left.
int KnockBackTile(float hp, float maxHp);

}  // namespace game
