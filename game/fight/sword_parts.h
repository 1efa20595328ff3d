#pragma once
// Which sword part template a grade shows. The upgrade table names a blade and a hilt per
// grade, but past its first rows it names parts that lower grades already showed (and, from
// row 24, a blade for the hilt slot). A grown sword must never look smaller or plainer than a
// younger one, so each grade that repeats a part shows its own richer variant of it, named
// after the table's part and the grade ("JS_21_24"), and the hilt slot always shows a hilt.
#include <map>
#include <string>

#include "game/content/update_config.h"

namespace game {

enum class SwordSlot { Blade, Hilt };

// The template name (under "Prefabs/Sword/") grade `grade` shows in `slot`; the grade is capped
// to the table's rows. Empty when the table has no such row or names no part.
std::string SwordPartName(const std::map<std::string, Update_ConfigData>& table, SwordSlot slot,
                          int grade);

}  // namespace game
