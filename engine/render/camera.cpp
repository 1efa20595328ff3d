/*
 * Converts points between world, viewport and screen space for one camera, and supplies the
 * matrices and hooks used when it draws. World-to-viewport conversions and the projection matrix
 * both read the lens through SafeLens, so bad field values get the same substitutes in each. World
 * points pass through camera space to viewport coordinates, which pixelRect then maps to pixels;
 * the screen-to-world calls run the same steps backwards. Enabling registers the camera with
 * RenderService, which main and allCameras query.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/render_service.h"
#include "engine/render/screen.h"

namespace engine {

// Width is cut to what is left beyond x, so rect (0.5, 0, 0.75, 1) on a 1920x1080 target gives
// (960, 0, 960, 1080). The minimum of one pixel keeps aspect and ScreenToViewportPoint from
// dividing by zero.
glm::ivec4 Camera::pixelRect() const {
    glm::ivec2 target =
        targetTexture ? targetTexture->size() : glm::ivec2(Screen::width(), Screen::height());
    glm::vec4 r = glm::clamp(rect, glm::vec4(0), glm::vec4(1));
    int x = int(std::lround(r.x * float(target.x)));
    int y = int(std::lround(r.y * float(target.y)));
    int w = std::max(1, int(std::lround(std::min(r.z, 1.0f - r.x) * float(target.x))));
    int h = std::max(1, int(std::lround(std::min(r.w, 1.0f - r.y) * float(target.y))));
    return {x, y, w, h};
}
int Camera::pixelWidth() const {
    return pixelRect().z;
}
int Camera::pixelHeight() const {
    return pixelRect().w;
}
float Camera::aspect() const {
    glm::ivec4 r = pixelRect();
    return float(r.z) / float(r.w);
}

// The order of the checks matters, as the far test uses the already repaired near plane: a
// perspective near of -1 becomes 0.01, and a far of 0 then becomes 1000.01.
Camera::Lens Camera::SafeLens() const {
    Lens l{fieldOfView, orthographicSize, nearClipPlane, farClipPlane, aspect(), orthographic};
    bool bad = false;
    if (!std::isfinite(l.fov) || l.fov < 0.01f || l.fov > 179.0f) {
        l.fov = std::isfinite(l.fov) ? std::clamp(l.fov, 0.01f, 179.0f) : 60.0f;
        bad = true;
    }
    if (!std::isfinite(l.size) || std::abs(l.size) < 1e-6f) {
        l.size = 5.0f;
        bad = true;
    }
    // A negative size is used by its magnitude and does not itself count as bad.
    l.size = std::abs(l.size);
    float minNear = l.ortho ? -1e6f : 1e-4f;
    if (!std::isfinite(l.nearPlane) || l.nearPlane < minNear) {
        l.nearPlane = l.ortho ? 0.0f : 0.01f;
        bad = true;
    }
    if (!std::isfinite(l.farPlane) || l.farPlane <= l.nearPlane + 1e-4f) {
        l.farPlane = l.nearPlane + 1000.0f;
        bad = true;
    }
    if (bad && !warnedLens_.value) {
        warnedLens_.value = true;
        Log::Warn(
            "camera on '{}': unusable lens (fov {}, size {}, near {}, far {}); using safe "
            "values",
            gameObject() ? gameObject()->name() : "?", fieldOfView, orthographicSize, nearClipPlane,
            farClipPlane);
    }
    return l;
}

// Built from position and rotation only, so the object's scale does not distort the view.
glm::mat4 Camera::worldToCameraMatrix() const {
    Transform* t = transform();
    glm::mat4 camToWorld = glm::translate(glm::mat4(1.0f), t->position()) *
                           glm::mat4_cast(glm::normalize(t->rotation()));
    return glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    Lens l = SafeLens();
    if (l.ortho)
        return glm::orthoLH_NO(-l.size * l.aspect, l.size * l.aspect, -l.size, l.size, l.nearPlane,
                               l.farPlane);
    return glm::perspectiveLH_NO(glm::radians(l.fov), l.aspect, l.nearPlane, l.farPlane);
}

// Divides x and y by half the visible extent at the point's depth, but passes z through as
// distance, not GL depth. With fov 90 and aspect 1, (2, 0, 4) gives x = 2 / (4 * 1) = 0.5.
glm::vec3 Camera::CameraToNdcPoint(glm::vec3 local, const Lens& l) const {
    if (l.ortho) return {local.x / (l.size * l.aspect), local.y / l.size, local.z};
    float t = std::tan(glm::radians(l.fov) * 0.5f);
    float z = local.z;
    // A point in the camera's own plane is nudged off zero to avoid a division by zero.
    if (std::abs(z) < 1e-7f) z = z < 0 ? -1e-7f : 1e-7f;
    return {local.x / (z * t * l.aspect), local.y / (z * t), local.z};
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    Transform* t = transform();
    glm::vec3 local = glm::inverse(glm::normalize(t->rotation())) * (world - t->position());
    glm::vec3 ndc = CameraToNdcPoint(local, SafeLens());
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, ndc.z};
}

// Undoes WorldToViewportPoint: x 0.75 becomes 0.5, and at distance 4 with fov 90 and aspect 1 that
// is 2 units right. In perspective a z of 0 yields the camera position whatever x and y are.
glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 vp) const {
    Lens l = SafeLens();
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    glm::vec3 local;
    if (l.ortho) {
        local = {nx * l.size * l.aspect, ny * l.size, vp.z};
    } else {
        float t = std::tan(glm::radians(l.fov) * 0.5f);
        local = {nx * t * l.aspect * vp.z, ny * t * vp.z, vp.z};
    }
    Transform* tr = transform();
    return tr->position() + glm::normalize(tr->rotation()) * local;
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 s) const {
    glm::ivec4 r = pixelRect();
    return {(s.x - float(r.x)) / float(r.z), (s.y - float(r.y)) / float(r.w), s.z};
}
glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 v) const {
    glm::ivec4 r = pixelRect();
    return {float(r.x) + v.x * float(r.z), float(r.y) + v.y * float(r.w), v.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Two points one unit of depth apart give the direction, which suits parallel orthographic rays
// and spreading perspective ones alike. The forward fallback applies when rounding at huge
// coordinates makes them coincide.
Ray Camera::ViewportPointToRay(glm::vec3 vp) const {
    Lens l = SafeLens();
    glm::vec3 a = ViewportToWorldPoint({vp.x, vp.y, l.nearPlane});
    glm::vec3 b = ViewportToWorldPoint({vp.x, vp.y, l.nearPlane + 1.0f});
    glm::vec3 d = b - a;
    float len = glm::length(d);
    return {a, len > 1e-12f ? d / len : transform()->forward()};
}
Ray Camera::ScreenPointToRay(glm::vec3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// Both kinds of hook share one counter, so an id alone is enough for RemoveRenderHook.
int Camera::AddPreRenderHook(std::function<void(Camera&)> fn) {
    int id = ++nextHookId_.value;
    hooks_.value.push_back({id, false, std::move(fn)});
    return id;
}
int Camera::AddPostRenderHook(std::function<void(Camera&)> fn) {
    int id = ++nextHookId_.value;
    hooks_.value.push_back({id, true, std::move(fn)});
    return id;
}
void Camera::RemoveRenderHook(int id) {
    auto& h = hooks_.value;
    for (auto it = h.begin(); it != h.end(); ++it)
        if (it->id == id) {
            h.erase(it);
            return;
        }
}
// Hooks run in the order added. One removed during the pass still runs in it, and one added waits
// for the next.
void Camera::RunPreRender() {
    // A copy: a hook may add or remove hooks.
    auto hooks = hooks_.value;
    for (auto& h : hooks)
        if (!h.post && h.fn) h.fn(*this);
}
void Camera::RunPostRender() {
    auto hooks = hooks_.value;
    for (auto& h : hooks)
        if (h.post && h.fn) h.fn(*this);
}

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    auto* s = e->FindService<RenderService>();
    return s ? s->mainCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    Engine* e = Engine::Current();
    if (!e) return {};
    auto* s = e->FindService<RenderService>();
    return s ? s->camerasByDepth() : std::vector<Camera*>{};
}

void Camera::OnEnable() {
    Engine::Get().Service<RenderService>().AddCamera(this);
}
void Camera::OnDisable() {
    if (auto* s = Engine::Get().FindService<RenderService>()) s->RemoveCamera(this);
}

}  // namespace engine
