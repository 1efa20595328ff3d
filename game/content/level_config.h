#pragma once
// The built-in level table: layout, boss, boss sword, glow effect and money reward per level ID
// ("1" to "42"). Built once on first use.
#include <map>
#include <string>

#include "game/content/config_table.h"

namespace game {

struct Level_ConfigData {
    std::string ID;
    int Type = 0;
    std::string DrowPerfab;
    std::string BossPerfab;
    std::string SwordPerfab_1;
    std::string Perfab_2;
    int Reward = 0;
    std::string Effect;

    bool operator==(const Level_ConfigData&) const = default;
};

class Level_Config : public ConfigTable<Level_Config, Level_ConfigData> {
  public:
    using Level_ConfigData = ::game::Level_ConfigData;
    static void Build(std::map<std::string, Level_ConfigData>& rows);
};

}  // namespace game
