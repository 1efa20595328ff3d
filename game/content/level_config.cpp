/*
 * Holds the 42 level rows as text and turns them into records keyed by ID. Type 1 marks the nine
 * levels that the boss table points to, and their effects run from Effect1 to Effect9 in level
 * order. In every row the two sword parts carry the same number, as in JS_21 and JB_21. Rewards
 * rise by 50 a level, from 500 to 2550.
 */
#include "game/content/level_config.h"

#include "game/content/table_text.h"

namespace game {

namespace {
// ID, Type, DrowPerfab, BossPerfab, SwordPerfab_1, Perfab_2, Reward, Effect
const TableRowText<8> kLevelRows[] = {
    {"1", "0", "Level_1", "Boss_18", "JS_21", "JB_21", "500", ""},
    {"2", "0", "Level_2", "Boss_18", "JS_14", "JB_14", "550", ""},
    {"3", "1", "Level_3", "Boss_2", "JS_27", "JB_27", "600", "Effect1"},
    {"4", "0", "Level_4", "Boss_6", "JS_5", "JB_5", "650", ""},
    {"5", "0", "Level_5", "Boss_6", "JS_11", "JB_11", "700", ""},
    {"6", "0", "Level_6", "Boss_6", "JS_6", "JB_6", "750", ""},
    {"7", "1", "Level_7", "Boss_7", "JS_26", "JB_26", "800", "Effect2"},
    {"8", "0", "Level_8", "Boss_4", "JS_7", "JB_7", "850", ""},
    {"9", "0", "Level_9", "Boss_4", "JS_8", "JB_8", "900", ""},
    {"10", "0", "Level_10", "Boss_4", "JS_9", "JB_9", "950", ""},
    {"11", "0", "Level_11", "Boss_4", "JS_10", "JB_10", "1000", ""},
    {"12", "1", "Level_12", "Boss_3", "JS_25", "JB_25", "1050", "Effect3"},
    {"13", "0", "Level_13", "Boss_11", "JS_13", "JB_13", "1100", ""},
    {"14", "0", "Level_14", "Boss_11", "JS_19", "JB_19", "1150", ""},
    {"15", "0", "Level_15", "Boss_11", "JS_22", "JB_22", "1200", ""},
    {"16", "0", "Level_16", "Boss_11", "JS_15", "JB_15", "1250", ""},
    {"17", "1", "Level_17", "Boss_10", "JS_24", "JB_24", "1300", "Effect4"},
    {"18", "0", "Level_1", "Boss_16", "JS_18", "JB_18", "1350", ""},
    {"19", "0", "Level_2", "Boss_16", "JS_19", "JB_19", "1400", ""},
    {"20", "0", "Level_3", "Boss_16", "JS_20", "JB_20", "1450", ""},
    {"21", "0", "Level_4", "Boss_16", "JS_3", "JB_3", "1500", ""},
    {"22", "1", "Level_5", "Boss_12", "JS_23", "JB_23", "1550", "Effect5"},
    {"23", "0", "Level_6", "Boss_17", "JS_1", "JB_1", "1600", ""},
    {"24", "0", "Level_7", "Boss_17", "JS_4", "JB_4", "1650", ""},
    {"25", "0", "Level_8", "Boss_17", "JS_17", "JB_17", "1700", ""},
    {"26", "0", "Level_9", "Boss_17", "JS_12", "JB_12", "1750", ""},
    {"27", "1", "Level_10", "Boss_8", "JS_27", "JB_27", "1800", "Effect6"},
    {"28", "0", "Level_11", "Boss_2", "JS_16", "JB_16", "1850", ""},
    {"29", "0", "Level_12", "Boss_2", "JS_2", "JB_2", "1900", ""},
    {"30", "0", "Level_13", "Boss_2", "JS_17", "JB_17", "1950", ""},
    {"31", "0", "Level_14", "Boss_2", "JS_7", "JB_7", "2000", ""},
    {"32", "1", "Level_15", "Boss_9", "JS_26", "JB_26", "2050", "Effect7"},
    {"33", "0", "Level_16", "Boss_5", "JS_9", "JB_9", "2100", ""},
    {"34", "0", "Level_17", "Boss_5", "JS_10", "JB_10", "2150", ""},
    {"35", "0", "Level_11", "Boss_5", "JS_12", "JB_12", "2200", ""},
    {"36", "0", "Level_12", "Boss_5", "JS_13", "JB_13", "2250", ""},
    {"37", "1", "Level_1", "Boss_13", "JS_25", "JB_25", "2300", "Effect8"},
    {"38", "0", "Level_2", "Boss_14", "JS_22", "JB_22", "2350", ""},
    {"39", "0", "Level_3", "Boss_14", "JS_15", "JB_15", "2400", ""},
    {"40", "0", "Level_4", "Boss_14", "JS_16", "JB_16", "2450", ""},
    {"41", "0", "Level_5", "Boss_14", "JS_18", "JB_18", "2500", ""},
    {"42", "1", "Level_6", "Boss_15", "JS_24", "JB_24", "2550", "Effect9"},
};
}  // namespace

// Called through ConfigTable's Load, which marks the table as loaded before calling it. A lookup
// in this same table from here would therefore see only the rows added so far.
void Level_Config::Build(std::map<std::string, Level_ConfigData>& rows) {
    for (const auto& r : kLevelRows) {
        Level_ConfigData d;
        d.ID = r.cells[0];
        // A malformed cell becomes 0, the same value that ordinary levels carry.
        d.Type = ParseTableInt(r.cells[1], "level Type");
        // Not unique per level: levels 18 to 34 reuse Level_1 to Level_17, 35 and 36 use Level_11
        // and Level_12, and 37 to 42 start again at Level_1. Use ID to identify a level.
        d.DrowPerfab = r.cells[2];
        d.BossPerfab = r.cells[3];
        d.SwordPerfab_1 = r.cells[4];
        d.Perfab_2 = r.cells[5];
        d.Reward = ParseTableInt(r.cells[6], "level Reward");
        d.Effect = r.cells[7];
        // The first row wins if an ID is repeated, without any message. The map sorts IDs as text,
        // so walking it yields 1, 10, 11 and so on before 2; look levels up by ID when number
        // order matters.
        rows.emplace(d.ID, d);
    }
}

}  // namespace game
