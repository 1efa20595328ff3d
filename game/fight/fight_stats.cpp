/*
 * Turns grades, levels and remaining health into the fight's numbers, with no state of its own;
 * out-of-range input is clamped.
 */
#include "game/fight/fight_stats.h"

#include <algorithm>
#include <cmath>

namespace game {

const Update_ConfigData* GradeRow(const std::map<std::string, Update_ConfigData>& table,
                                  int grade) {
    if (table.empty()) return nullptr;
    int g = std::clamp(grade, 1, int(table.size()));
    // Rows are keyed by their number as text, "1" upward; a gap in the keys gives null.
    auto it = table.find(std::to_string(g));
    return it == table.end() ? nullptr : &it->second;
}

BossStats BossStatsForLevel(int level, const std::map<std::string, Update_ConfigData>& table) {
    int L = std::max(level, 1);
    double hp;
    if (L < 6)
        hp = 300.0 * std::pow(1.2, L - 1);
    else if (L < 16)
        hp = 518.0 * std::pow(1.1, L - 5);
    else if (L < 31)
        hp = 1343.0 * std::pow(1.07, L - 15);
    else
        hp = 3705.0 * std::pow(1.05, L - 30);
    BossStats s;
    // Level 7 gives 518 × 1.1² = 626.78 health, attack 80 and speedId 2.
    s.hp = std::isfinite(hp) ? std::min(hp, kMaxBossHp) : kMaxBossHp;
    s.attack = float(5.0 * L + 45.0);  // in double: 5 × a level near the int limit overflows
    s.speedId = L / 5 + 1;
    const Update_ConfigData* row = GradeRow(table, s.speedId);
    s.speed = (row ? float(row->SPEED) : 1000.0f) / 1000.0f + 0.5f;
    return s;
}

int KnockBackTile(float hp, float maxHp) {
    // Written as negations so that NaN also lands on tile 0.
    if (!(maxHp > 0) || !(hp > 0)) return 0;
    int k = int(hp / maxHp * 100.0f / 2.3333333f);
    // Half health gives 21; full health gives 42, cut to 29.
    return std::clamp(k, 0, 29);
}

}  // namespace game
