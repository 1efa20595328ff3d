/*
 * Holds the boss rows as text and turns them into records keyed by ID. Each LvID names a level
 * whose row in the level table has Type 1 and the same boss, sword parts and effect: row 1 points
 * to level 3, with Boss_2, JS_27 and Effect1. Change both tables together.
 */
#include "game/content/boss_config.h"

#include "game/content/table_text.h"

namespace game {

namespace {
// ID, LvID, BossPerfab, SwordPerfab_1, Perfab_2, Effect
const TableRowText<6> kBossRows[] = {
    {"1", "3", "Boss_2", "JS_27", "JB_27", "Effect1"},
    {"2", "7", "Boss_7", "JS_26", "JB_26", "Effect2"},
    {"3", "12", "Boss_3", "JS_25", "JB_25", "Effect3"},
    {"4", "17", "Boss_10", "JS_24", "JB_24", "Effect4"},
    {"5", "22", "Boss_12", "JS_23", "JB_23", "Effect5"},
    {"6", "27", "Boss_8", "JS_27", "JB_27", "Effect6"},
    {"7", "32", "Boss_9", "JS_26", "JB_26", "Effect7"},
    {"8", "37", "Boss_13", "JS_25", "JB_25", "Effect8"},
    {"9", "42", "Boss_15", "JS_24", "JB_24", "Effect9"},
};
}  // namespace

void Boss_Config::Build(std::map<std::string, Boss_ConfigData>& rows) {
    for (const auto& r : kBossRows) {
        Boss_ConfigData d;
        d.ID = r.cells[0];
        // A malformed cell becomes 0, which matches no level ID.
        d.LvID = ParseTableInt(r.cells[1], "boss LvID");
        d.BossPerfab = r.cells[2];
        d.SwordPerfab_1 = r.cells[3];
        d.Perfab_2 = r.cells[4];
        d.Effect = r.cells[5];
        rows.emplace(d.ID, d);
    }
}

}  // namespace game
