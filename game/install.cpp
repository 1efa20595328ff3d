#include "game/install.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_manager.h"
#include "game/bridge/placeholder_sdks.h"
#include "game/bridge/umeng_sdk.h"
#include "game/camera/camera_move.h"
#include "game/camera/cm_cam_ctr.h"
#include "game/camera/level_view_fit.h"
#include "game/camera/test_camera.h"
#include "game/core/dont_destroy.h"
#include "game/core/game_scene_entry.h"
#include "game/drawing/draw_line.h"
#include "game/drawing/game_touch_event.h"
#include "game/drawing/mesh_line.h"
#include "game/fight/boss_entity.h"
#include "game/fight/player_entity.h"
#include "game/fight/stickman_body.h"
#include "game/level/box_entity.h"
#include "game/level/gadgets.h"
#include "game/level/reference_stroke.h"
#include "game/level/shpere_item.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/coins_wnd.h"
#include "game/ui/screens/fail_wnd.h"
#include "game/ui/screens/fight_com.h"
#include "game/ui/screens/game_com.h"
#include "game/ui/screens/guide_wnd.h"
#include "game/ui/screens/level_wnd.h"
#include "game/ui/screens/loading_wnd.h"
#include "game/ui/screens/setting_wnd.h"
#include "game/ui/screens/suc_wnd.h"
#include "game/ui/screens/tips_wnd.h"
#include "game/ui/screens/touch_wnd.h"
#include "game/ui/screens/transition_wnd.h"

namespace game {

void InstallGame() {
    auto& reg = engine::ComponentRegistry::Get();
    reg.Register<GameSceneEntry>("GameSceneEntry")
        .Field("m_UpdateShowDeltaTime", &GameSceneEntry::m_UpdateShowDeltaTime);
    reg.Register<GameEntry>("GameEntry");
    reg.Register<LoadGameScene>("LoadGameScene").Field("sceneIndex", &LoadGameScene::sceneIndex);
    reg.Register<DontDestroy>("DontDestroy");
    reg.Register<DrawLine>("DrawLine")
        .Field("RopeParent", &DrawLine::RopeParent)
        .Field("Rope", &DrawLine::Rope)
        .Field("BlackRope", &DrawLine::BlackRope)
        .Field("rigItem", &DrawLine::rigItem)
        .Field("solver", &DrawLine::solver)
        .Field("fengshanProp", &DrawLine::fengshanProp)
        .Field("linePart", &DrawLine::linePart)
        .Field("linePartRate", &DrawLine::linePartRate)
        .Field("mDis", &DrawLine::mDis);
    reg.Register<PlayerEntity>("PlayerEntity");
    reg.Register<UmengSDK>("UmengSDK").Field("nativeClass", &UmengSDK::nativeClass);
    reg.Register<GASDK>("GASDK");
    reg.Register<TenjinSDK>("TenjinSDK");
    reg.Register<CameraMove>("CameraMove")
        .Field("XSensitivity", &CameraMove::XSensitivity)
        .Field("YSensitivity", &CameraMove::YSensitivity)
        .Field("smooth", &CameraMove::smooth)
        .Field("smoothTime", &CameraMove::smoothTime)
        .Field("mLRSpeed", &CameraMove::mLRSpeed);
    reg.Register<TestCamera>("TestCamera").Field("vcam", &TestCamera::vcam);
    reg.Register<GameTouchEvent>("GameTouchEvent")
        .Field("Sphere", &GameTouchEvent::Sphere)
        .Field("Rope", &GameTouchEvent::Rope)
        .Field("solver", &GameTouchEvent::solver)
        .Field("particlePoolSize", &GameTouchEvent::particlePoolSize);
    reg.Register<MeshLine>("MeshLine")
        .Field("Radius", &MeshLine::Radius)
        .Field("innerRadius", &MeshLine::innerRadius)
        .Field("angleDegree", &MeshLine::angleDegree)
        .Field("startAngle", &MeshLine::startAngle)
        .Field("Segments", &MeshLine::Segments);
    reg.Register<BossEntity>("BossEntity");
    reg.Register<IdelBossEntity>("IdelBossEntity");
    reg.Register<StickmanBody>("StickmanBody");
    reg.Register<ShpereItem>("ShpereItem").Field("matName", &ShpereItem::matName);
    reg.Register<WeaponParent>("WeaponParent");
    reg.Register<Portal>("Portal").Field("UpPos", &Portal::UpPos).Field("Radius", &Portal::Radius);
    reg.Register<SphereMaxVelocity>("SphereMaxVelocity").Field("maxV", &SphereMaxVelocity::maxV);
    reg.Register<BoxEntity>("BoxEntity")
        .Field("BoxType", &BoxEntity::BoxType)
        .Field("power", &BoxEntity::power)
        .Field("targetNum2", &BoxEntity::targetNum2);
    reg.Register<BeishuDoor>("BeishuDoor")
        .Field("AddNum", &BeishuDoor::AddNum)
        .Field("text", &BeishuDoor::text);
    reg.Register<ReferenceStroke>("ReferenceStroke")
        .Field("points", &ReferenceStroke::points)
        .Field("startAnchor", &ReferenceStroke::startAnchor)
        .Field("endAnchor", &ReferenceStroke::endAnchor);
    reg.Register<FengShan>("FengShan").Field("MaxDis", &FengShan::MaxDis);
    reg.Register<Spikes>("Spikes");
    reg.Register<Sponge>("Sponge")
        .Field("MaxScale", &Sponge::MaxScale)
        .Field("AddScale", &Sponge::AddScale)
        .Field("TargetCount", &Sponge::TargetCount);
    reg.Register<CMCamCtr>("CMCamCtr")
        .Field("CmCam", &CMCamCtr::CmCam)
        .Field("brain", &CMCamCtr::brain);
    reg.Register<CameraAdaptation>("CameraAdaptation")
        .Field("initOrthoSize", &CameraAdaptation::initOrthoSize)
        .Field("initWidth", &CameraAdaptation::initWidth)
        .Field("initHeight", &CameraAdaptation::initHeight);
    reg.Register<LevelViewFit>("LevelViewFit")
        .Field("layoutRoot", &LevelViewFit::layoutRoot)
        .Field("topInset", &LevelViewFit::topInset)
        .Field("bottomInset", &LevelViewFit::bottomInset)
        .Field("margin", &LevelViewFit::margin);

    WindowManager::RegisterWindow<TouchWnd>("TouchWnd");
    WindowManager::RegisterWindow<GameCom>("GameCom");
    WindowManager::RegisterWindow<FightCom>("FightCom");
    WindowManager::RegisterWindow<TipsWnd>("TipsWnd");
    WindowManager::RegisterWindow<TransitionWnd>("TransitionUI");
    WindowManager::RegisterWindow<SettingWnd>("SetCom");
    WindowManager::RegisterWindow<SettingWnd>("SettingUI");
    WindowManager::RegisterWindow<SucWnd>("EndCom");
    WindowManager::RegisterWindow<FailWnd>("FailCom");
    WindowManager::RegisterWindow<GuideWnd>("GuideUI");
    WindowManager::RegisterWindow<LevelWnd>("LevelUI");
    WindowManager::RegisterWindow<CoinsWnd>("CoinsUI");
    WindowManager::RegisterWindow<LoadingWnd>("LoadingUI");
}

void RegisterScenes() {
    auto& scenes = engine::SceneManager::Get();
    scenes.RegisterJson(0, "Boot", "Scenes/Boot");
    scenes.RegisterJson(1, "Game", "Scenes/Game");
}

}  // namespace game
