/*
 * Refits an orthographic camera when the active layout or the screen size changes. LateUpdate
 * finds the layout, LayoutBounds measures the part of it inside the design view, and FitLevelView
 * turns those bounds into a lens size and centre. Awake must run first, since it records the home
 * position that the framing starts from.
 */
#include "game/camera/level_view_fit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "game/camera/cm_cam_ctr.h"
#include "game/camera/ui_band.h"
#include "vcam/screen_fit.h"
#include "vcam/virtual_camera.h"

namespace game {

LevelViewFrame FitLevelView(const LevelViewBand& band, const engine::Bounds& layout,
                            glm::vec2 screen) {
    const glm::vec2 design = band.designScreen;
    LevelViewFrame frame;
    frame.orthographicSize =
        vcam::FitOrthographicSize(band.designOrthoSize, design.x, design.y, screen.x, screen.y);
    frame.centre = band.home;
    if (screen.x <= 0 || screen.y <= 0 || design.x <= 0 || design.y <= 0 || layout.empty())
        return frame;
    const float aspect = screen.x / screen.y;
    // Screens no wider than the design keep the home framing; the small tolerance stops rounding
    // from making the design's own aspect count as wider.
    if (aspect <= design.x / design.y * 1.0001f) return frame;
    const auto [top, bottom] = UiBandOf(band.topInset, band.bottomInset, screen, design);
    const float free = std::max(1.0f - top - bottom, 0.2f);
    const glm::vec3 mn = layout.min() - band.margin, mx = layout.max() + band.margin;
    // The size is half the view's height. With insets of 0.1 and 0.2, free is 0.7, so a layout 14
    // high with its margins needs 14 / 1.4 = 10, and the centre drops 10 x 0.1 = 1 below the
    // layout's middle.
    const float size = std::max(
        {frame.orthographicSize, (mx.y - mn.y) / (2.0f * free), (mx.x - mn.x) / (2.0f * aspect)});
    frame.orthographicSize = size;
    // The band's middle, size × (bottom − top) above the view's, on the layout's middle.
    frame.centre = {(mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f - size * (bottom - top)};
    return frame;
}

engine::Bounds LayoutBounds(engine::Transform& layout, const engine::Bounds& clip) {
    engine::Bounds out;
    for (engine::Renderer* r : layout.gameObject()->GetComponentsInChildren<engine::Renderer>()) {
        engine::Bounds b = r->worldBounds();
        if (b.empty()) continue;
        glm::vec3 mn = glm::max(b.min(), clip.min()), mx = glm::min(b.max(), clip.max());
        // A renderer wholly outside the clip has min above max on some axis and is left out;
        // equality passes, so flat sprites still count.
        if (glm::all(glm::lessThanEqual(mn, mx)))
            out.Encapsulate(engine::Bounds::FromMinMax(mn, mx));
    }
    return out;
}

void LevelViewFit::Awake() {
    // Kept because LateUpdate overwrites the position; later fits start from this point and keep
    // its depth.
    home_.value = transform()->position();
}

void LevelViewFit::LateUpdate() {
    auto* vc = gameObject()->GetComponent<vcam::VirtualCamera>();
    engine::Transform* root = layoutRoot.Get();
    if (!vc || !root) return;
    engine::Transform* layout = nullptr;
    // Searches from the end, so the last active child wins when several are present.
    for (int i = root->childCount() - 1; i >= 0 && !layout; --i)
        if (engine::Transform* c = root->GetChild(i); c && c->gameObject()->activeInHierarchy())
            layout = c;
    const glm::ivec2 screen(engine::Screen::width(), engine::Screen::height());
    engine::Handle<engine::Transform> current(layout);
    // A layout that moves or grows after its fit is not measured again until the layout or the
    // screen changes.
    if (current == fitted_.value && screen == fittedScreen_.value) return;
    fitted_.value = current;
    fittedScreen_.value = screen;

    LevelViewBand band;
    band.home = glm::vec2(home_.value);
    band.topInset = topInset;
    band.bottomInset = bottomInset;
    band.margin = margin;
    if (auto* fit = gameObject()->GetComponent<CameraAdaptation>()) {
        band.designOrthoSize = fit->initOrthoSize;
        band.designScreen = {fit->initWidth, fit->initHeight};
    }
    // What the design screen shows between the UI's rows: the part of the layout made to be seen.
    const float s = band.designOrthoSize, w = s * band.designScreen.x / band.designScreen.y;
    const float top = 2 * s * topInset / band.designScreen.y;
    const float bottom = 2 * s * bottomInset / band.designScreen.y;
    // With size 8.75 on a 1080 x 1920 design, the half width is 4.92 and a 192 unit inset trims
    // 1.75. The huge z range leaves depth uncut.
    const engine::Bounds clip =
        engine::Bounds::FromMinMax({band.home.x - w, band.home.y - s + bottom, -1e9f},
                                   {band.home.x + w, band.home.y + s - top, 1e9f});
    engine::Bounds bounds = layout ? LayoutBounds(*layout, clip) : engine::Bounds{};
    LevelViewFrame f = FitLevelView(band, bounds, glm::vec2(screen));
    vc->lens.orthographicSize = f.orthographicSize;
    transform()->SetPosition({f.centre.x, f.centre.y, home_.value.z});
}

}  // namespace game
