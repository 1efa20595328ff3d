/*
 * Drives the game scene from its entry script. Start subscribes to StartLevel and then runs
 * OnStart once itself; later StartLevel events run the same method, so the first build and a
 * rebuild share one path. OnStart prepares the UI before LevelManager builds the level. Reward
 * results from the native ad side arrive as messages by name and are passed on to
 * AppLovinAndroidSDK, from GameEntry's scene as well as from the game scene.
 */
#include "game/game_scene_entry.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/bridge/app_lovin_android_sdk.h"
#include "game/core/event_manager.h"
#include "game/core/games_manager.h"
#include "game/level/level_manager.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/game_com.h"
#include "game/ui/screens/tips_wnd.h"
#include "game/ui/screens/touch_wnd.h"
#include "uikit/groot.h"

namespace game {

namespace {
void SingleTouch() {
    engine::Input::Get().SetMultiTouchEnabled(false);
}
}  // namespace

void PrepareScreen() {
    SingleTouch();
    uikit::GRoot::Get().SetContentScaleFactor(1080, 1920,
                                              uikit::ScreenMatchMode::MatchWidthOrHeight);
}

void GameSceneEntry::Awake() {
    SingleTouch();
    engine::Time::SetTargetFrameRate(100);
    // The native ad side reports back by method name.
    OnMessage("RewardSucCallBack", [this](const std::string&) { RewardSucCallBack(); });
    OnMessage("RewardDefCallBack", [this](const std::string&) { RewardDefCallBack(); });
}

void GameSceneEntry::Start() {
    // OnDestroy removes this subscription with a callback bound to the same object and method, so
    // the two Bind calls must stay alike.
    EventManager::Instace().AddEvent(EventKey::StartLevel,
                                     CallBack::Bind(this, &GameSceneEntry::OnStart));
    OnStart({});
    m_LastUpdateShowTime = engine::Time::realtimeSinceStartup();
}

void GameSceneEntry::OnStart(const Values&) {
    uikit::GRoot::Get().SetContentScaleFactor(1080, 1920,
                                              uikit::ScreenMatchMode::MatchWidthOrHeight);
    WindowManager& wm = WindowManager::Instance();
    // Windows left from the previous level are closed before the standing ones open, so each
    // rebuild starts from the same set.
    wm.Init();
    wm.CloseAllWindows();
    wm.OpenWnd<TouchWnd>(wnd::TouchWnd);
    wm.OpenWnd<GameCom>(wnd::GameCom);
    wm.OpenWnd<TipsWnd>(wnd::TipsWnd);
    LevelManager::Instance().ResetLevelData();
}

void GameSceneEntry::Update() {
    if (!GamesManager::Instance().isShowFps) return;
    ++m_FrameUpdate;
    float now = engine::Time::realtimeSinceStartup();
    if (now - m_LastUpdateShowTime < m_UpdateShowDeltaTime) return;
    // Divides by the real time that passed, not by the nominal interval: 30 frames in 0.6 s give
    // 50, even though the interval is 0.5.
    m_FPS = float(m_FrameUpdate) / (now - m_LastUpdateShowTime);
    m_FrameUpdate = 0;
    m_LastUpdateShowTime = now;
    EventManager::Instace().EmitEvent(EventKey::RefreshFPS, {int(m_FPS)});
}

void GameSceneEntry::OnDestroy() {
    EventManager::Instace().RemoveEvent(EventKey::StartLevel,
                                        CallBack::Bind(this, &GameSceneEntry::OnStart));
}

void GameSceneEntry::RewardSucCallBack() {
    AppLovinAndroidSDK::Instance().RewardSucCallBack();
}
void GameSceneEntry::RewardDefCallBack() {
    AppLovinAndroidSDK::Instance().RewardDefCallBack();
}

void GameEntry::Awake() {
    OnMessage("RewardSucCallBack", [this](const std::string&) { RewardSucCallBack(); });
    OnMessage("RewardDefCallBack", [this](const std::string&) { RewardDefCallBack(); });
}

void GameEntry::Start() {
    PrepareScreen();
    WindowManager& wm = WindowManager::Instance();
    wm.Init();
    wm.CloseAllWindows();
    // This scene has no level to build, so Start ends here without touching LevelManager.
    wm.OpenWnd<TipsWnd>(wnd::TipsWndOfGameEntry);
}

void GameEntry::RewardSucCallBack() {
    AppLovinAndroidSDK::Instance().RewardSucCallBack();
}
void GameEntry::RewardDefCallBack() {
    AppLovinAndroidSDK::Instance().RewardDefCallBack();
}

void LoadGameScene::Start() {
    engine::SceneManager::Get().LoadSceneAsync(sceneIndex);
}

}  // namespace game
