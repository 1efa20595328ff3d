/*
 * Drives the virtual camera rig by slot number and fits the orthographic size to the screen. The
 * slots, the brain and the impulse source are held through handles that are checked on each use,
 * so an empty one turns the call into a no-op.
 */
#include "game/camera/cm_cam_ctr.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "vcam/screen_fit.h"

namespace game {

engine::Handle<CMCamCtr> CMCamCtr::Instance;

void CMCamCtr::Awake() {
    Instance = engine::Handle<CMCamCtr>(this);
    MyInpulse =
        engine::Handle<vcam::ImpulseSource>(gameObject()->GetComponent<vcam::ImpulseSource>());
}

void CMCamCtr::SetAnyCamActive(int index) {
    // An index outside the slots, such as -1, switches every camera off. Going from slot 0 to 2
    // deactivates the old one first; going from 2 to 0 activates the new one first.
    for (int i = 0; i < int(CmCam.size()); ++i)
        if (vcam::VirtualCamera* c = CmCam[i].Get()) c->gameObject()->SetActive(i == index);
}

void CMCamCtr::SetBrainBlend(float time) {
    if (vcam::CameraBrain* b = brain.Get()) b->defaultBlend.time = time;
}

void CMCamCtr::SetAnyCamFollowTarget(int index, engine::Transform* trans) {
    if (index < 0 || index >= int(CmCam.size())) return;
    if (vcam::VirtualCamera* c = CmCam[index].Get())
        c->follow = engine::Handle<engine::Transform>(trans);
}

void CMCamCtr::ResetCamTrans() {
    // Slots 4 and 5 are both needed, hence at least six entries.
    if (CmCam.size() < 6) return;
    vcam::VirtualCamera* home = CmCam[4].Get();
    vcam::VirtualCamera* fight = CmCam[5].Get();
    if (!home || !fight) return;
    fight->transform()->SetPosition(home->transform()->position());
    fight->follow = nullptr;
}

void CMCamCtr::SetCamVirabe() {
    if (vcam::ImpulseSource* s = MyInpulse.Get()) s->GenerateImpulse();
}

void CameraAdaptation::Adaptation() {
    factWidth = float(engine::Screen::width());
    factHeight = float(engine::Screen::height());
    // Always computed from the untouched initOrthoSize, so repeated calls do not compound. Start
    // runs this once; a later screen size change needs another call.
    factOrthoSize =
        vcam::FitOrthographicSize(initOrthoSize, initWidth, initHeight, factWidth, factHeight);
    if (auto* v = gameObject()->GetComponent<vcam::VirtualCamera>())
        v->lens.orthographicSize = factOrthoSize;
    else if (auto* c = gameObject()->GetComponent<engine::Camera>())
        c->orthographicSize = factOrthoSize;
}

}  // namespace game
