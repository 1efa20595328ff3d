/*
 * Turns the live camera passed in each update into one output view and writes it to the real
 * camera's transform and lens. UpdateBrain compares that camera with the one it showed last: a
 * change starts or skips a blend, and an unchanged camera advances the running one. The result is
 * stored before shake is added, so the next blend starts from an unshaken pose.
 */
#include "vcam/camera_brain.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "vcam/camera_output.h"
#include "vcam/impulse.h"
#include "vcam/vcam_system.h"
#include "vcam/virtual_camera.h"

namespace vcam {

float CameraBrain::blendWeight() const {
    const Runtime& r = rt_.value;
    if (!r.blending || r.duration <= 0.0f) return 1.0f;
    return BlendWeight(r.style, r.elapsed / r.duration);
}

void CameraBrain::UpdateBrain(VirtualCamera* live, float dt) {
    Runtime& r = rt_.value;
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    engine::Handle<VirtualCamera> liveHandle(live);
    if (!(liveHandle == r.current)) {
        VirtualCamera* previous = r.current.Get();
        // A blendInTime of 0 gives a cut and -1 falls back to defaultBlend.time, but a Cut default
        // style cuts even when blendInTime is positive.
        float time = live && live->blendInTime >= 0.0f ? live->blendInTime : defaultBlend.time;
        bool blend = r.hasOutput && live && defaultBlend.style != BlendStyle::Cut &&
                     std::isfinite(time) && time > 0.0f;
        if (blend) {
            // From what is on screen: the outgoing camera keeps moving only when no blend was
            // running and it is still enabled; otherwise the view is frozen where it was.
            bool liveFrom = !r.blending && previous && previous->isActiveAndEnabled();
            r.from = liveFrom ? engine::Handle<VirtualCamera>(previous) : nullptr;
            r.fromSnapshot = r.output;
            r.style = defaultBlend.style;
            r.duration = time;
            // The switching update adds no dt, so its weight is 0 and the picture does not jump.
            r.elapsed = 0.0f;
            r.blending = true;
        } else {
            r.blending = false;
            r.from = nullptr;
        }
        // Null is stored too, so a camera returning after a gap blends from the held output.
        r.current = liveHandle;
    } else if (r.blending) {
        r.elapsed += dt;
    }

    if (live) {
        CameraState to = live->State();
        CameraState out = to;
        if (r.blending) {
            if (r.elapsed >= r.duration) {
                r.blending = false;
                r.from = nullptr;
            } else {
                VirtualCamera* from = r.from.Get();
                CameraState a = from && from->isActiveAndEnabled() ? from->State() : r.fromSnapshot;
                out = Lerp(a, to, BlendWeight(r.style, r.elapsed / r.duration));
            }
        }
        r.output = out;
        r.hasOutput = true;
    }
    if (!r.hasOutput) return;
    CameraState shown = r.output;
    if (auto* l = gameObject()->GetComponent<ImpulseListener>()) shown.position += l->Offset();
    Apply(shown);
}

void CameraBrain::Apply(const CameraState& s) {
    if (auto* t = transform()) t->SetPositionAndRotation(s.position, s.rotation);
    if (applyLens) ApplyLens(*gameObject(), s.lens);
}

void CameraBrain::OnEnable() {
    VcamSystem::Get().Register(this);
}

void CameraBrain::OnDisable() {
    // Find() can return null, in which case there is nothing to unregister from.
    if (auto* sys = VcamSystem::Find()) sys->Unregister(this);
}

}  // namespace vcam
