/*
 * Projects the box onto the camera's own axes, derives from that the smallest lens that shows it
 * in the free band, then places the camera through its follow offset or its transform.
 */
#include "game/camera/fight_framing.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "game/camera/ui_band.h"
#include "vcam/virtual_camera.h"

namespace game {

void FightFraming::Frame() {
    auto* cam = gameObject()->GetComponent<vcam::VirtualCamera>();
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    if (!cam || w <= 0 || h <= 0) return;
    engine::Transform* target = cam->follow.Get();
    const engine::Vec3 origin = target ? target->position() : engine::Vec3(0.0f);
    const engine::Quat rot = transform()->rotation();
    const engine::Vec3 right = rot * engine::Vec3(1, 0, 0), up = rot * engine::Vec3(0, 1, 0),
                       fwd = rot * engine::Vec3(0, 0, 1);
    // The box's corners on the view plane.
    float u0 = std::numeric_limits<float>::max(), u1 = -u0, v0 = u0, v1 = -u0;
    // The three bits of i pick min or max per axis: i = 5 takes max x, min y, max z.
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 c(i & 1 ? boxMax.x : boxMin.x, i & 2 ? boxMax.y : boxMin.y,
                             i & 4 ? boxMax.z : boxMin.z);
        const engine::Vec3 p = origin + c;
        u0 = std::min(u0, glm::dot(p, right));
        u1 = std::max(u1, glm::dot(p, right));
        v0 = std::min(v0, glm::dot(p, up));
        v1 = std::max(v1, glm::dot(p, up));
    }
    const UiBand ui = UiBandOf(reserveTop, reserveBottom, {w, h}, {1080.0f, 1920.0f});
    // With both clamps the band keeps at least 0.1 of the height, so the division below stays
    // finite.
    const float top = std::clamp(ui.top, 0.0f, 0.45f);
    const float bottom = std::clamp(ui.bottom, 0.0f, 0.45f);
    const float band = 1.0f - top - bottom;
    const float grow = 1.0f + 2.0f * margin;
    // The larger need wins. A 4 x 6 box with no margin, a 0.7 band and a 1080 x 1920 screen needs
    // 6 / 0.7 = 8.57 for its height and 4 x 1.78 = 7.11 for its width, so 8.57.
    const float height = std::max((v1 - v0) * grow / band, (u1 - u0) * grow * h / w);
    viewHeight_ = height;
    cam->lens.orthographicSize = height * 0.5f;
    // The band's middle sits (bottom + band / 2 - 1/2) of the height above the screen's.
    const float bandMid = bottom + band * 0.5f - 0.5f;
    const engine::Vec3 mid = origin + (boxMin + boxMax) * 0.5f;
    const engine::Vec3 at = right * ((u0 + u1) * 0.5f) +
                            up * ((v0 + v1) * 0.5f - bandMid * height) +
                            fwd * (glm::dot(mid, fwd) - distance);
    // With a follow target the position is given as an offset from it; without one the object is
    // moved directly.
    if (target)
        cam->followOffset = at - origin;
    else
        transform()->SetPosition(at);
}

}  // namespace game
