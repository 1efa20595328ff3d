/*
 * Keeps UI objects in a map keyed by their address and hooks the UI's work into the engine's
 * frame. An object enters live_ through Adopt(), moves to graveyard_ through Retire() and is freed
 * by Collect(), so its memory outlasts the code that disposed of it. The frame callbacks capture
 * this service, so the destructor removes them by id before it frees anything.
 */
#include "uikit/ui_system.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "uikit/draw_list_builder.h"
#include "uikit/groot.h"
#include "uikit/install_uikit.h"
#include "uikit/package.h"
#include "uikit/ui_render.h"
#include "uikit/window.h"

namespace uikit {

bool& UiSystem::Constructing() {
    static thread_local bool constructing = false;
    return constructing;
}

UiSystem::UiSystem(engine::Engine& e) : engine_(e), packages_(std::make_unique<PackageStore>()) {
    InstallUikit();
    bool& flag = Constructing();
    // The earlier value is put back instead of false, so a construction nested in another leaves
    // the outer one's flag set. uikit::New can't be used here, as it looks up this service while
    // it is still being built.
    bool was = flag;
    flag = true;
    auto root = std::make_unique<GRoot>();
    flag = was;
    root_ = root.get();
    Adopt(std::move(root));
    // root_ and live_ are filled by now, which matters if the size sync leads to RootResized(), as
    // that reads both.
    root_->SyncScreen();

    systems_.push_back(e.AddSystem(engine::Phase::Input, engine::FrameSlot::kUiTouch, [this] {
        // Pointer events of this frame from the input service, in order.
        engine::Input* in = engine::Input::Find();
        if (!in) return;
        for (const auto& ev : in->pointerEvents()) {
            PointerKind k = ev.kind == engine::PointerEvent::Down   ? PointerKind::Down
                            : ev.kind == engine::PointerEvent::Move ? PointerKind::Move
                                                                    : PointerKind::Up;
            root_->DispatchPointer(k, ev.pos, ev.finger);
        }
    }));
    systems_.push_back(
        e.AddSystem(engine::Phase::PostUpdate, engine::FrameSlot::kUiUpdate, [this] { Update(); }));
    systems_.push_back(
        e.AddSystem(engine::Phase::Render, engine::FrameSlot::kUiDrawList, [this] { Render(); }));
    systems_.push_back(e.AddSystem(engine::Phase::EndOfFrame, engine::FrameSlot::kUiCollect,
                                   [this] { Collect(); }));
}

UiSystem::~UiSystem() {
    // Set before anything is freed, so a Retire() call made by an object's destructor returns
    // without touching the containers being cleared.
    shuttingDown_ = true;
    for (int id : systems_) engine_.RemoveSystem(id);
    // No hooks run at shutdown: objects are freed as they are.
    graveyard_.clear();
    live_.clear();
    root_ = nullptr;
}

UiSystem& UiSystem::Get() {
    return engine::Engine::Get().Service<UiSystem>();
}

UiSystem* UiSystem::Current() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->FindService<UiSystem>() : nullptr;
}

void UiSystem::Adopt(std::unique_ptr<GObject> obj) {
    if (!obj) return;
    const GObject* key = obj.get();
    live_[key] = std::move(obj);
}

void UiSystem::Retire(GObject* obj) {
    if (shuttingDown_) return;
    auto it = live_.find(obj);
    // An object that is not in live_, such as one already retired, is ignored, so retiring twice
    // is harmless.
    if (it == live_.end()) return;
    graveyard_.push_back(std::move(it->second));
    live_.erase(it);
}

void UiSystem::Collect() {
    graveyard_.clear();
}

void UiSystem::Update() {
    root_->SyncScreen();
    // Handles to a copy of the window list, because an OnUpdate() hook may close or dispose
    // windows; each one is resolved and checked again just before its turn.
    std::vector<engine::Handle<GObject>> wins;
    for (Window* w : root_->windows()) wins.emplace_back(w);
    for (auto& h : wins)
        if (GObject* o = h.Get())
            if (Window* w = o->asWindow(); w && w->isShowing()) {
                w->OnUpdate();
                // Done after the hook, so a pane resized in OnUpdate() is matched by its window in
                // the same update.
                if (GComponent* pane = w->contentPane()) w->SetSize(pane->size());
            }
}

void UiSystem::Render() {
    SubmitUiDrawList(*this);
}

void UiSystem::RootResized() {
    Vec2 s = root_->size();
    // Collected first: a resize may create objects (and so change live_).
    std::vector<engine::Handle<GObject>> full;
    for (auto& [key, obj] : live_)
        if (obj->fullScreen_) full.emplace_back(obj.get());
    for (auto& h : full)
        if (GObject* o = h.Get()) o->FollowRootSize(s);
}

}  // namespace uikit
