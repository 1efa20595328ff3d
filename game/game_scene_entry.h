#pragma once
// The game scene's entry: frame-rate target and single touch when it wakes; on start it lays
// out the UI, opens the standing windows and builds the level, and rebuilds all of it whenever
// StartLevel arrives. Also measures the frame rate for the optional readout.
#include "engine/core/script.h"
#include "game/core/script_fields.h"
#include "game/core/value.h"

namespace game {

class GameSceneEntry : public engine::Script {
  public:
    ENGINE_COMPONENT(GameSceneEntry)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = GameSceneEntry;
        return std::tuple{GAME_FIELD(m_UpdateShowDeltaTime)};
    }

    float m_LastUpdateShowTime = 0;
    float m_UpdateShowDeltaTime = 0.5f;
    int m_FrameUpdate = 0;
    float m_FPS = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnStart(const Values& _params);
    void RewardSucCallBack();
    void RewardDefCallBack();
};

// The start-up script of a scene without a level: prepares the UI and opens the tips window.
class GameEntry : public engine::Script {
  public:
    ENGINE_COMPONENT(GameEntry)
    void Awake() override;
    void Start() override;
    void RewardSucCallBack();
    void RewardDefCallBack();
};

// Boot scene helper: starts loading the game scene (build index 1) once the boot scene runs.
class LoadGameScene : public engine::Script {
  public:
    ENGINE_COMPONENT(LoadGameScene)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = LoadGameScene;
        return std::tuple{GAME_FIELD(sceneIndex)};
    }
    int sceneIndex = 1;
    void Start() override;
};

// Sets the UI design size (1080 x 1920, match width or height) and turns multi-touch off.
void PrepareScreen();

}  // namespace game
