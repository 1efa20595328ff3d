#pragma once
// The built-in upgrade table: per grade ("1" to "50") the health, attack and speed values, their
// prices, and the sword parts with their labels. The row count is also the highest grade.
#include <map>
#include <string>

#include "game/content/config_table.h"

namespace game {

struct Update_ConfigData {
    std::string ID;
    int HP = 0;
    int COST_1 = 0;
    int ATK = 0;
    int COST_2 = 0;
    std::string PERFAB_2;
    std::string DESC_1;
    int SPEED = 0;
    int COST_3 = 0;
    std::string PERFAB_3;
    std::string DESC_2;

    bool operator==(const Update_ConfigData&) const = default;
};

class Update_Config : public ConfigTable<Update_Config, Update_ConfigData> {
  public:
    using Update_ConfigData = ::game::Update_ConfigData;
    static void Build(std::map<std::string, Update_ConfigData>& rows);
};

}  // namespace game
