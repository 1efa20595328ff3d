/*
 * Moves and turns a virtual camera towards its targets and reports the resulting pose. Damping
 * eases the stored transform, while shake is added only to the returned state, so it never feeds
 * back into the next frame's movement.
 */
#include "vcam/virtual_camera.h"

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "vcam/impulse.h"
#include "vcam/vcam_system.h"

namespace vcam {

float DampingFactor(float damping, float dt) {
    if (!std::isfinite(damping) || damping <= 0.0f) return 1.0f;
    if (!std::isfinite(dt) || dt <= 0.0f) return 0.0f;
    // With damping 1, a step of 0.5 closes 0.9 of the gap; two such steps leave 0.01, the same as
    // one step of 1, so easing does not depend on frame rate.
    return 1.0f - std::pow(0.01f, dt / damping);
}

bool VirtualCamera::IsLive() const {
    auto* sys = VcamSystem::Find();
    return sys && sys->IsLive(this);
}

CameraState VirtualCamera::State() const {
    CameraState s;
    if (auto* t = transform()) {
        s.position = t->position();
        s.rotation = t->rotation();
    }
    s.lens = lens;
    if (auto* g = gameObject())
        if (auto* l = g->GetComponent<ImpulseListener>()) s.position += l->Offset();
    return s;
}

void VirtualCamera::UpdateCameraState(float dt) {
    engine::Transform* t = transform();
    if (!t) return;
    if (engine::Transform* target = follow.Get()) {
        Vec3 want = target->position() + followOffset;
        Vec3 at = t->position();
        float k = DampingFactor(positionDamping, dt);
        if (k > 0.0f) t->SetPosition(at + (want - at) * k);
    }
    if (engine::Transform* target = lookAt.Get()) {
        // Measured after the follow move, so the camera aims from its new position.
        Vec3 dir = target->position() + lookAtOffset - t->position();
        if (glm::length(dir) > 1e-6f) {
            dir = glm::normalize(dir);
            // Looking almost straight up or down, the Y axis would be nearly parallel to dir and
            // give no usable sideways axis.
            Vec3 up = std::abs(dir.y) > 0.999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
            Quat want = glm::quatLookAtLH(dir, up);
            float k = DampingFactor(rotationDamping, dt);
            if (k > 0.0f) t->SetRotation(glm::normalize(glm::slerp(t->rotation(), want, k)));
        }
    }
}

void VirtualCamera::OnEnable() {
    auto& sys = VcamSystem::Get();
    serial_.value = sys.NextSerial();
    sys.Register(this);
}

void VirtualCamera::OnDisable() {
    if (auto* sys = VcamSystem::Find()) sys->Unregister(this);
}

}  // namespace vcam
