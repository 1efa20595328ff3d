#pragma once
// The level flow's shared state and entry points. Level assembly, the ball phase and the fight
// staging build on this class; for now ResetLevelData loads the content tables.
#include <map>
#include <string>

#include "engine/core/engine.h"
#include "game/content/boss_config.h"
#include "game/content/level_config.h"
#include "game/content/update_config.h"

namespace game {

class LevelManager : public engine::Service {
  public:
    explicit LevelManager(engine::Engine&) {}
    static LevelManager& Instance();

    int DrawLineNum = 1;
    int AttackGrade = 1;
    int SpeedGrade = 1;
    bool mFightAction = false;
    const std::map<std::string, Level_ConfigData>* levelCfg = nullptr;
    const std::map<std::string, Update_ConfigData>* updateCfg = nullptr;
    const std::map<std::string, Boss_ConfigData>* bossCfg = nullptr;

    // Loads the tables on first use and builds the current level.
    void ResetLevelData();
    // The level table's ID for the stored level number: the number itself up to 42, then the
    // number modulo 42, with 0 read as 42.
    std::string GetCurLevelId() const;
};

}  // namespace game
