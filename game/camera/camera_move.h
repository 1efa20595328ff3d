#pragma once
// A side-scrolling touch camera: a horizontal drag pans it along X between hard limits, a quick
// release carries it on with a flick, and it springs back when it ends up at or beyond softer
// limits. It can also glide to a given X and switch between a near and a far field of view,
// and turn with the mouse axes. Nothing calls TouchStart / TouchEnd on its own: a screen that
// wants the camera binds them to its touch begin and end.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/script.h"
#include "engine/render/camera.h"
#include "game/core/script_fields.h"

namespace game {

class CameraMove : public engine::Script {
  public:
    ENGINE_COMPONENT(CameraMove)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = CameraMove;
        return std::tuple{GAME_FIELD(XSensitivity), GAME_FIELD(YSensitivity), GAME_FIELD(smooth),
                          GAME_FIELD(smoothTime), GAME_FIELD(mLRSpeed)};
    }
    // The live script, set when it wakes; also the target of its position tweens.
    static engine::Handle<CameraMove> instance;

    float XSensitivity = 2;  // yaw per unit of "Mouse X"
    float YSensitivity = 2;  // pitch per unit of "Mouse Y"
    bool smooth = false;
    // The fraction of the way moved per frame is smoothTime × frame time (at most all of it).
    float smoothTime = 0.05f;
    engine::Quat targetRot{1, 0, 0, 0};  // of the parent (yaw)
    engine::Quat cameraRot{1, 0, 0, 0};  // of the camera itself (pitch)
    float mLRSpeed = 2;                  // world X per screen pixel of drag
    engine::Vec3 cameraPos{0.0f};        // target position
    engine::Handle<engine::Camera> mCamera;
    bool isTouch = false;
    engine::Vec3 recordLastPos{0.0f};
    std::vector<engine::Vec3> mV3List;  // pointer positions of the drag
    float mMinX = -277, mMaxX = 8;
    float mMinReboundX = -270, mMaxReboundX = 1;
    float maxCameraFeilOfView = 70;
    float minCameraFeilOfView = 60;
    bool isFcous = false;  // a glide of SetCamePos is under way

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void TouchStart();
    void TouchEnd();
    // Starts a spring-back when the camera is at or beyond a soft limit; true if it did.
    bool CheckBound();
    void SetCamePos(float posX);
    void SetCameraView(bool isNearly);
    void LookPosition();
    void LookRotation();

  private:
    // One step of a flick or spring-back towards cameraPos.
    void StepTowardsTarget();
    float SmoothFraction() const;
};

}  // namespace game
