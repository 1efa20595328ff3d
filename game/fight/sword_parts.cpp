#include "game/fight/sword_parts.h"

#include <algorithm>

#include "game/fight/fight_stats.h"

namespace game {

namespace {

// The table's part for a grade, turned into the slot's own kind: "JS_7" in the hilt slot is
// the hilt "JB_7".
std::string TablePart(const std::map<std::string, Update_ConfigData>& table, SwordSlot slot,
                      int grade) {
    const Update_ConfigData* row = GradeRow(table, grade);
    if (!row) return {};
    const std::string& name = slot == SwordSlot::Blade ? row->PERFAB_2 : row->PERFAB_3;
    size_t cut = name.find('_');
    if (cut == std::string::npos || cut + 1 >= name.size()) return name;
    return (slot == SwordSlot::Blade ? "JS_" : "JB_") + name.substr(cut + 1);
}

}  // namespace

std::string SwordPartName(const std::map<std::string, Update_ConfigData>& table, SwordSlot slot,
                          int grade) {
    grade = std::clamp(grade, 1, std::max(1, int(table.size())));
    std::string part = TablePart(table, slot, grade);
    if (part.empty()) return part;
    for (int lower = 1; lower < grade; ++lower)
        if (TablePart(table, slot, lower) == part) return part + "_" + std::to_string(grade);
    return part;
}

}  // namespace game
