/*
 * Turns a statistic or box number into what callers need for it. Stat finds a kind's row in one
 * constant table, and the grade and price functions go through that row's member pointers, so none
 * of them branches on the kind.
 */
#include "game/core/kinds.h"

#include "game/content/update_config.h"
#include "game/core/local_data.h"

namespace game {

std::span<const StatRow> StatRows() {
    // The price columns run opposite to the kinds' numbers: Speed (1) is priced by COST_3 and
    // Health (3) by COST_1.
    static constexpr StatRow rows[] = {
        {StatKind::Speed, "speed", &LocalData::SpeedGrade, &LocalData::SetSpeedGrade,
         &Update_ConfigData::COST_3},
        {StatKind::Attack, "attack", &LocalData::AttGrade, &LocalData::SetAttGrade,
         &Update_ConfigData::COST_2},
        {StatKind::Health, "health", &LocalData::HpGrade, &LocalData::SetHpGrade,
         &Update_ConfigData::COST_1},
    };
    return rows;
}

const StatRow& Stat(StatKind kind) {
    for (const StatRow& r : StatRows())
        if (r.kind == kind) return r;
    return StatRows().front();  // unreachable: every kind has a row (a test checks it)
}

int StoredGrade(StatKind kind) {
    return (LocalData::Instance().*Stat(kind).grade)();
}

void SetStoredGrade(StatKind kind, int grade) {
    (LocalData::Instance().*Stat(kind).setGrade)(grade);
}

int PriceOf(StatKind kind, const Update_ConfigData& row) {
    return row.*Stat(kind).cost;
}

const char* BoxName(BoxKind kind) {
    switch (kind) {
        case BoxKind::Attack:
            return "attack";
        case BoxKind::Speed:
            return "speed";
        case BoxKind::None:
            break;
    }
    return "none";
}

BoxKind BoxKindOf(int boxType) {
    // Compared, not cast, so a stored 7 becomes None instead of a BoxKind without a name.
    if (boxType == int(BoxKind::Attack)) return BoxKind::Attack;
    if (boxType == int(BoxKind::Speed)) return BoxKind::Speed;
    return BoxKind::None;
}

}  // namespace game
