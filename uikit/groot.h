#pragma once
// GRoot: the screen root of the running engine's UI. It holds the windows (sorted by sorting
// order; in one order the latest shown is on top) and anything else added to it, scales the
// design size to the screen, and dispatches touches.
//
// Content scale: SetContentScaleFactor(1080, 1920) makes the scale min(screenW / 1080,
// screenH / 1920) (MatchWidthOrHeight: the whole design stays visible); the root's size in UI
// units is the screen size divided by the scale. The screen size is the engine's Screen, read
// at every UI update (SyncScreen() reads it at once). Without a design size the scale is 1.
#include <memory>
#include <vector>

#include "uikit/gcomponent.h"
#include "uikit/touch_dispatcher.h"

namespace uikit {

class Window;

enum class ScreenMatchMode { MatchWidthOrHeight, MatchWidth, MatchHeight };

class GRoot final : public GComponent {
  public:
    GRoot();
    ~GRoot() override;
    ObjectType type() const override { return ObjectType::Root; }

    // The running engine's root (its UI service is created on first use).
    static GRoot& Get();
    // Null when no engine runs or it has no UI yet.
    static GRoot* Current();

    void SetContentScaleFactor(int designWidth, int designHeight,
                               ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    float contentScaleFactor() const { return scaleX(); }
    Vec2 designSize() const { return design_; }
    // Screen pixels.
    Vec2 screenSize() const { return screen_; }
    // Reads the engine's screen size and rescales when it changed.
    void SyncScreen();

    // See Window for the hooks.
    void ShowWindow(Window* w);
    void HideWindow(Window* w);
    void HideWindowImmediately(Window* w);
    // Every window leaves the stage at once, without hide animations (each runs OnHide).
    void CloseAllWindows();
    // Windows on the stage, bottom first.
    std::vector<Window*> windows() const;
    Window* GetTopWindow() const;

    // Pointer input in screen pixels with a BOTTOM-LEFT origin (as engine/input gives it).
    // The engine feeds it every frame; tests may call it directly.
    void DispatchPointer(PointerKind kind, Vec2 screenPos, int finger = 0);
    // The object that would receive a touch at a screen point (TOP-LEFT origin).
    GObject* ObjectUnderPoint(Vec2 screenTopLeft);
    // Screen pixels (top-left origin) to the root's UI units and back.
    Vec2 ScreenToRoot(Vec2 screenTopLeft) const { return GlobalToLocal(screenTopLeft); }
    Vec2 RootToScreen(Vec2 rootPoint) const { return LocalToGlobal(rootPoint); }

    TouchDispatcher& touch() { return *touch_; }

  private:
    void Rescale();
    Vec2 design_{0, 0};
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
    Vec2 screen_{0, 0};
    std::unique_ptr<TouchDispatcher> touch_;
};

}  // namespace uikit
