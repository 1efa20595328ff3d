/*
 * Connects content to code by name. InstallGame records script classes and window classes under
 * strings, so that scenes, templates and the window manager can make them from a name alone.
 * RegisterScenes ties the scene indices used by the loading calls to their scene files.
 */
#include "game/install.h"

#include "engine/core/scene_manager.h"
#include "game/bridge/placeholder_sdks.h"
#include "game/bridge/umeng_sdk.h"
#include "game/camera/camera_move.h"
#include "game/camera/cm_cam_ctr.h"
#include "game/camera/fight_framing.h"
#include "game/camera/level_view_fit.h"
#include "game/camera/test_camera.h"
#include "game/core/dont_destroy.h"
#include "game/core/script_registration.h"
#include "game/drawing/draw_line.h"
#include "game/drawing/game_touch_event.h"
#include "game/drawing/mesh_line.h"
#include "game/drawing/stroke_hint.h"
#include "game/fight/boss_entity.h"
#include "game/fight/player_entity.h"
#include "game/fight/stickman_body.h"
#include "game/game_scene_entry.h"
#include "game/pieces/box_entity.h"
#include "game/pieces/collision_message.h"
#include "game/pieces/gadgets.h"
#include "game/pieces/reference_stroke.h"
#include "game/pieces/shpere_item.h"
#include "game/ui/framework/window_manager.h"
#include "game/window_catalog.h"

namespace game {

void InstallGame() {
// The # operator turns the class name into the registered name, so GAME_SCRIPT(Portal) registers
// "Portal". Renaming a class therefore also changes the name that content has to use.
#define GAME_SCRIPT(T) RegisterScript<T>(#T)
    GAME_SCRIPT(GameSceneEntry);
    GAME_SCRIPT(GameEntry);
    GAME_SCRIPT(LoadGameScene);
    GAME_SCRIPT(DontDestroy);
    GAME_SCRIPT(DrawLine);
    GAME_SCRIPT(StrokeHint);
    GAME_SCRIPT(PlayerEntity);
    GAME_SCRIPT(UmengSDK);
    GAME_SCRIPT(GASDK);
    GAME_SCRIPT(TenjinSDK);
    GAME_SCRIPT(CameraMove);
    GAME_SCRIPT(TestCamera);
    GAME_SCRIPT(GameTouchEvent);
    GAME_SCRIPT(MeshLine);
    GAME_SCRIPT(BossEntity);
    GAME_SCRIPT(IdelBossEntity);
    GAME_SCRIPT(StickmanBody);
    GAME_SCRIPT(ShpereItem);
    GAME_SCRIPT(WeaponParent);
    GAME_SCRIPT(Portal);
    GAME_SCRIPT(SphereMaxVelocity);
    GAME_SCRIPT(BoxEntity);
    GAME_SCRIPT(BeishuDoor);
    GAME_SCRIPT(ReferenceStroke);
    GAME_SCRIPT(FengShan);
    GAME_SCRIPT(Spikes);
    GAME_SCRIPT(Sponge);
    GAME_SCRIPT(CollisionMessage);
    GAME_SCRIPT(CMCamCtr);
    GAME_SCRIPT(CameraAdaptation);
    GAME_SCRIPT(LevelViewFit);
    GAME_SCRIPT(FightFraming);
#undef GAME_SCRIPT

    // Each catalog entry pairs a resource name with the function that makes its window, so a new
    // window needs an entry in the catalog and no change here.
    for (const WindowEntry& w : KnownWindows()) WindowManager::RegisterWindow(w.resName, w.make);
}

void RegisterScenes() {
    auto& scenes = engine::SceneManager::Get();
    scenes.RegisterJson(0, "Boot", "Scenes/Boot");
    // Index 1 is what LevelManager::EnterLevel loads and what LoadGameScene defaults to, so the
    // numbers have to stay in step.
    scenes.RegisterJson(1, "Game", "Scenes/Game");
}

}  // namespace game
