/*
 * Keeps handles to the registered cameras and brains and runs them once per frame. Each step drops
 * dead handles, moves the enabled cameras, picks one live camera and hands it to every enabled
 * brain. The order matters, because brains must read poses that are already up to date for this
 * frame.
 */
#include "vcam/vcam_system.h"

#include <algorithm>

#include "engine/core/time.h"
#include "vcam/camera_brain.h"
#include "vcam/virtual_camera.h"

namespace vcam {

VcamSystem::VcamSystem(engine::Engine& e) : engine_(e) {
    systemId_ = e.AddSystem(engine::Phase::PostLateUpdate, engine::FrameSlot::kCameraBrain,
                            [this] { Update(); });
}

VcamSystem::~VcamSystem() {
    // The frame callback captures this, so it must not outlive the object.
    engine_.RemoveSystem(systemId_);
}

VcamSystem& VcamSystem::Get() {
    return engine::Engine::Get().Service<VcamSystem>();
}

VcamSystem* VcamSystem::Find() {
    auto* e = engine::Engine::Current();
    return e ? e->FindService<VcamSystem>() : nullptr;
}

void VcamSystem::Register(VirtualCamera* c) {
    engine::Handle<VirtualCamera> h(c);
    // Registering twice keeps one entry, so a camera is not updated twice in a frame.
    if (std::find(cameras_.begin(), cameras_.end(), h) == cameras_.end()) cameras_.push_back(h);
}

void VcamSystem::Unregister(VirtualCamera* c) {
    std::erase(cameras_, engine::Handle<VirtualCamera>(c));
}

void VcamSystem::Register(CameraBrain* b) {
    engine::Handle<CameraBrain> h(b);
    if (std::find(brains_.begin(), brains_.end(), h) == brains_.end()) brains_.push_back(h);
}

void VcamSystem::Unregister(CameraBrain* b) {
    std::erase(brains_, engine::Handle<CameraBrain>(b));
}

VirtualCamera* VcamSystem::LiveCamera() const {
    VirtualCamera* best = nullptr;
    for (auto& h : cameras_) {
        VirtualCamera* c = h.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Priority decides first: 20 beats 10 whatever the serials. With 10 against 10, serial 7
        // beats serial 4.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationSerial() > best->activationSerial()))
            best = c;
    }
    return best;
}

bool VcamSystem::IsLive(const VirtualCamera* c) const {
    for (auto& h : brains_)
        if (CameraBrain* b = h.Get(); b && b->ActiveVirtualCamera().Get() == c) return true;
    return false;
}

void VcamSystem::Update(float dt) {
    std::erase_if(cameras_, [](const engine::Handle<VirtualCamera>& h) { return !h; });
    std::erase_if(brains_, [](const engine::Handle<CameraBrain>& h) { return !h; });
    // An explicit dt serves as both clocks, so ignoreTimeScale then makes no difference.
    float scaled = dt >= 0.0f ? dt : engine::Time::deltaTime();
    float unscaled = dt >= 0.0f ? dt : engine::Time::unscaledDeltaTime();
    // Copies: a camera's update may enable or disable others.
    for (auto h : std::vector(cameras_))
        if (VirtualCamera* c = h.Get(); c && c->isActiveAndEnabled()) c->UpdateCameraState(scaled);
    // Chosen after the camera updates, so that a camera enabled or disabled during them is already
    // taken into account.
    VirtualCamera* live = LiveCamera();
    for (auto h : std::vector(brains_))
        if (CameraBrain* b = h.Get(); b && b->isActiveAndEnabled())
            b->UpdateBrain(live, b->ignoreTimeScale ? unscaled : scaled);
}

}  // namespace vcam
