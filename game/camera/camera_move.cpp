/*
 * Pans, glides, turns and zooms a camera. While a touch is active, LateUpdate feeds the drag into
 * LookPosition, and TouchEnd then picks a spring-back, a flick or nothing. Drag, flick and
 * spring-back share cameraPos as their target, and StepTowardsTarget moves the camera part of the
 * way there. Tweens are grouped by target: flick and spring-back use the script, the glide uses
 * the game object and the zoom uses the camera, so killing one group leaves the others running.
 */
#include "game/camera/camera_move.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"

namespace game {

engine::Handle<CameraMove> CameraMove::instance;

namespace {
engine::Vec3 Pointer() {
    return engine::Input::Get().mousePosition();
}
}  // namespace

void CameraMove::Awake() {
    instance = engine::Handle<CameraMove>(this);
}

void CameraMove::Start() {
    // Without a parent, targetRot keeps its identity default and only the camera's own rotation is
    // applied.
    if (engine::Transform* p = transform()->parent()) targetRot = p->localRotation();
    cameraRot = transform()->localRotation();
    cameraPos = transform()->position();
    mCamera = gameObject()->GetComponent<engine::Camera>();
}

void CameraMove::LateUpdate() {
    if (isTouch && engine::Input::Get().GetMouseButton(0)) LookPosition();
}

// At the default smoothTime of 0.05 and a 0.02 s frame this gives 0.001, a thousandth of the
// remaining way.
float CameraMove::SmoothFraction() const {
    // Interpolation past the target would overshoot and, far enough, diverge.
    return std::clamp(smoothTime * engine::Time::deltaTime(), 0.0f, 1.0f);
}

void CameraMove::TouchStart() {
    isTouch = true;
    // Starting from the current pointer keeps the first drag step from jumping by the distance to
    // the previous touch.
    recordLastPos = Pointer();
    mV3List.clear();
}

void CameraMove::LookPosition() {
    engine::Vec3 pointer = Pointer();
    // Moves by the pointer's change since the last frame: 10 pixels at mLRSpeed 2 shift the target
    // by 20 units of X.
    cameraPos =
        transform()->position() + engine::Vec3((pointer.x - recordLastPos.x) * mLRSpeed, 0, 0);
    recordLastPos = pointer;
    mV3List.push_back(pointer);
    // A drag held at a limit never ends in a flick.
    if (cameraPos.x > mMaxX) {
        cameraPos.x = mMaxX;
        mV3List.clear();
    } else if (cameraPos.x < mMinX) {
        cameraPos.x = mMinX;
        mV3List.clear();
    }
    if (smooth) {
        transform()->SetPosition(glm::mix(transform()->position(), cameraPos, SmoothFraction()));
    } else {
        transform()->SetPosition(cameraPos);
    }
}

void CameraMove::StepTowardsTarget() {
    transform()->SetPosition(glm::mix(transform()->position(), cameraPos, SmoothFraction()));
}

void CameraMove::TouchEnd() {
    isTouch = false;
    // CheckBound comes first, so a spring-back can start even during a glide. A flick needs at
    // least three recorded positions, which also keeps the index below in range.
    if (CheckBound() || mV3List.size() < 3 || isFcous) return;
    // The last entry is normally this drag's newest position, so the one before it gives the
    // recent movement. With a difference of 10 pixels, the flick aims 10 × 2 × 3 = 60 units away.
    float d = Pointer().x - mV3List[mV3List.size() - 2].x;
    cameraPos = transform()->position() + engine::Vec3(d * mLRSpeed * 3, 0, 0);
    engine::Tweens::Kill(this);
    engine::Handle<CameraMove> self(this);
    engine::Tweens::To(0.0f, 1.0f, 1.0f).SetTarget(this).OnUpdate([self](float) {
        if (CameraMove* c = self.Get()) {
            // Step first, then test the new position: on reaching a soft limit, CheckBound
            // replaces this flick with a spring-back.
            c->StepTowardsTarget();
            c->CheckBound();
        }
    });
}

bool CameraMove::CheckBound() {
    engine::Vec3 p = transform()->position();
    // The limits themselves count as outside: with the defaults, X = 1 starts a spring-back and X
    // = 0.9 does not.
    if (p.x < mMaxReboundX && p.x > mMinReboundX) return false;
    cameraPos = engine::Vec3(p.x >= mMaxReboundX ? mMaxReboundX : mMinReboundX, p.y, p.z);
    engine::Tweens::Kill(this);
    engine::Handle<CameraMove> self(this);
    engine::Tweens::To(0.0f, 1.0f, 2.0f).SetTarget(this).OnUpdate([self](float) {
        if (CameraMove* c = self.Get()) c->StepTowardsTarget();
    });
    return true;
}

void CameraMove::SetCamePos(float posX) {
    isFcous = true;
    engine::Tweens::Kill(this);
    // Ends an earlier glide, so that two tweens never write X at once.
    engine::Tweens::Kill(gameObject());
    engine::Handle<CameraMove> self(this);
    engine::Tweens::To(transform()->position().x, posX, 0.4f)
        .SetTarget(gameObject())
        .OnUpdate([self](float x) {
            if (CameraMove* c = self.Get()) {
                // Y and Z are read afresh at each step, so only X is driven by the glide.
                engine::Vec3 p = c->transform()->position();
                c->transform()->SetPosition({x, p.y, p.z});
            }
        })
        .OnComplete([self] {
            if (CameraMove* c = self.Get()) c->isFcous = false;
        });
}

void CameraMove::SetCameraView(bool isNearly) {
    engine::Camera* cam = mCamera.Get();
    if (!cam) return;
    engine::Tweens::Kill(cam);
    engine::Handle<engine::Camera> camera(cam);
    // Starts from the current field of view, so reversing a zoom halfway causes no jump.
    engine::Tweens::To(cam->fieldOfView, isNearly ? minCameraFeilOfView : maxCameraFeilOfView, 0.5f)
        .SetTarget(cam)
        .OnUpdate([camera](float fov) {
            if (engine::Camera* c = camera.Get()) c->fieldOfView = fov;
        });
}

void CameraMove::LookRotation() {
    engine::Input& input = engine::Input::Get();
    // Yaw gathers in the parent's target and pitch in the camera's own, which keeps the two turns
    // from mixing into roll.
    targetRot = targetRot * engine::EulerToQuat({0, input.GetAxis("Mouse X") * XSensitivity, 0});
    cameraRot = cameraRot * engine::EulerToQuat({-(input.GetAxis("Mouse Y") * YSensitivity), 0, 0});
    engine::Transform* parent = transform()->parent();
    if (!smooth) {
        if (parent) parent->SetLocalRotation(targetRot);
        transform()->SetLocalRotation(cameraRot);
        return;
    }
    float f = SmoothFraction();
    if (parent) parent->SetLocalRotation(glm::slerp(parent->localRotation(), targetRot, f));
    transform()->SetLocalRotation(glm::slerp(transform()->localRotation(), cameraRot, f));
}

}  // namespace game
