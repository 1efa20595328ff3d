#pragma once
// The built-in boss table: the bosses shown on pedestals before they are fought, each with the
// level number at which it is fought.
#include <map>
#include <string>

#include "game/content/config_table.h"

namespace game {

struct Boss_ConfigData {
    std::string ID;
    int LvID = 0;
    std::string BossPerfab;
    std::string SwordPerfab_1;
    std::string Perfab_2;
    std::string Effect;

    bool operator==(const Boss_ConfigData&) const = default;
};

class Boss_Config : public ConfigTable<Boss_Config, Boss_ConfigData> {
  public:
    using Boss_ConfigData = ::game::Boss_ConfigData;
    static void Build(std::map<std::string, Boss_ConfigData>& rows);
};

}  // namespace game
