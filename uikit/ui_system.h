#pragma once
// The UI service of one engine: it owns every UI object, the root (GRoot), the added packages,
// and the per-frame work:
//   Phase::Input, FrameSlot::kUiTouch         pointer events from engine/input to the touch
//                                             dispatcher
//   Phase::PostUpdate, FrameSlot::kUiUpdate   window OnUpdate hooks, screen size changes
//   Phase::Render, FrameSlot::kUiDrawList     the UI draw list, submitted to the renderer (when
//                                             one runs) before the scene render draws the frame
//   Phase::EndOfFrame, FrameSlot::kUiCollect  memory of objects disposed during the frame is
//                                             freed
//
// UI objects are created with uikit::New<T>(...) (or through UIPackage). When the engine ends,
// every object is freed without running any hook.
#include <cassert>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "uikit/gobject.h"

namespace uikit {

class GRoot;
class PackageStore;

class UiSystem final : public engine::Service {
  public:
    explicit UiSystem(engine::Engine& e);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The running engine's UI service (created on first use); asserts that an engine exists.
    static UiSystem& Get();
    // Null when no engine runs or its UI service was never used.
    static UiSystem* Current();

    GRoot& root() { return *root_; }
    PackageStore& packages() { return *packages_; }
    engine::Engine& engine() { return engine_; }

    // Takes ownership of a new object (see uikit::New).
    void Adopt(std::unique_ptr<GObject> obj);
    // A disposed object: freed at the end of the frame (or at the next Collect()).
    void Retire(GObject* obj);
    // Frees retired objects now. Safe only when no pointer to them is in use.
    void Collect();
    int liveObjectCount() const { return int(live_.size()); }

    // One UI update (the PostUpdate system): window hooks, screen size.
    void Update();
    // The draw pass (the Render system); does nothing without a renderer.
    void Render();

    // The root's size changed: objects made full-screen follow.
    void RootResized();

    // Set while uikit::New constructs an object, so a GObject made any other way is caught.
    static bool& Constructing();

  private:
    engine::Engine& engine_;
    std::unordered_map<const GObject*, std::unique_ptr<GObject>> live_;
    std::vector<std::unique_ptr<GObject>> graveyard_;
    GRoot* root_ = nullptr;
    std::unique_ptr<PackageStore> packages_;
    std::vector<int> systems_;
    bool shuttingDown_ = false;
};

// Creates a UI object owned by the running engine's UI service.
template <class T, class... A>
T* New(A&&... args) {
    UiSystem& ui = UiSystem::Get();
    bool& flag = UiSystem::Constructing();
    bool was = flag;
    flag = true;
    auto obj = std::make_unique<T>(std::forward<A>(args)...);
    flag = was;
    T* raw = obj.get();
    ui.Adopt(std::move(obj));
    return raw;
}

}  // namespace uikit
