#pragma once
// The level flow: assembly of the current level from its table rows (layout and 50 balls, the
// boss gallery, the player's sword parts, the fighters, the reward track), the ball phase (the
// gate, the 10-second timer, the power steps) and the entry points the fight staging uses. The
// fields and calls the pieces it builds share with it are in level_flow.h.
#include <array>
#include <functional>
#include <map>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/content/boss_config.h"
#include "game/content/level_config.h"
#include "game/content/update_config.h"
#include "game/level/level_flow.h"

namespace game {

class LevelManager : public engine::Service, public LevelFlow {
  public:
    explicit LevelManager(engine::Engine&) {}
    static LevelManager& Instance();

    int GameType = 0;
    const std::map<std::string, Level_ConfigData>* levelCfg = nullptr;
    const std::map<std::string, Update_ConfigData>* updateCfg = nullptr;
    const std::map<std::string, Boss_ConfigData>* bossCfg = nullptr;
    engine::Handle<engine::Transform> FightPrefabs;
    engine::Handle<engine::Transform> Rongqi;
    engine::Handle<engine::Transform> AttckTrans;
    engine::Handle<engine::Transform> SpeedTrans;
    engine::Handle<engine::Transform> JbPrefab;
    engine::Handle<engine::Transform> JsPrefab;
    engine::Handle<engine::Transform> StartPos;
    engine::Handle<engine::GameObject> SphereItem;
    int mParticleCount = 50;
    int mAttackNum = 0;
    int mSpeedNum = 0;
    int mAttackGrade = 0;
    int mSpeedGrade = 0;
    // The sword merges once per fight; reset with every level.
    bool mMerged = false;
    const std::array<std::string, 7> mats{"chengse", "huangse", "lanse", "lvse",
                                          "qianlv",  "shenlan", "zise"};

    // Builds the current level (see the class comment); kills the level timer first.
    void ResetLevelData();
    // The level table's ID for the stored level number: the number itself up to 42, then the
    // number modulo 42, with 0 read as 42.
    std::string GetCurLevelId() const;
    void EnterLevel();
    void CreateLinePrefab();
    void CreateIdelBoos();
    void CreateFightPrefab();
    void ResetJieSuanMat();
    void CreateAItem(engine::Vec3 v3, float beisu) override;

    void LevelStart() override;
    void CheckDownStart();
    void CheckLevelState();
    void SetPowerData(BoxKind type) override;
    void PlayShpereParticle(engine::Transform* trans) override;
    void DestroyAllSphere();
    int GetDrwaLineNum() const { return DrawLineNum; }
    // The end of the ball phase; the fight staging takes over from here.
    void FightTime();
    void RefreshWeapon(BoxKind type) override;

    // True once the level timer has run out (the ball phase is over).
    bool ballPhaseOver() const { return mBallPhaseOver; }

  private:
    int GradeRows() const;
    void BuildPlayerSword();
    engine::Transform* SpawnSwordPart(const std::string& name, const char* point, float scale);
    void ApplyEffect(engine::Transform* blade, const std::string& effect);
    void ArmFighter(engine::Transform* blade, engine::Transform* hilt);
    bool mBallPhaseOver = false;
    // The stored grades the player's sword parts were built from.
    int mBuiltAttGrade = 0;
    int mBuiltSpeedGrade = 0;
};

}  // namespace game
