#include "game/level/level_manager.h"

#include "game/core/local_data.h"

namespace game {

LevelManager& LevelManager::Instance() {
    return engine::Engine::Get().Service<LevelManager>();
}

void LevelManager::ResetLevelData() {
    if (!levelCfg) levelCfg = &Level_Config::GetAll();
    if (!updateCfg) updateCfg = &Update_Config::GetAll();
    if (!bossCfg) bossCfg = &Boss_Config::GetAll();
    DrawLineNum = 1;
    mFightAction = false;
    AttackGrade = LocalData::Instance().AttGrade();
    SpeedGrade = LocalData::Instance().SpeedGrade();
}

std::string LevelManager::GetCurLevelId() const {
    int level = LocalData::Instance().Level();
    int rows = int(Level_Config::GetAll().size());
    int id = level <= rows ? level : level % rows;
    if (id == 0) id = rows;
    return std::to_string(id);
}

}  // namespace game
