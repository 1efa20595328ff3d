#pragma once
// Per-engine registry of the enabled virtual cameras and brains, and the frame step that runs
// them after LateUpdate (Phase::PostLateUpdate, FrameSlot::kCameraBrain): every enabled
// virtual camera moves towards its targets, then every brain picks the live camera and blends.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"

namespace vcam {

class VirtualCamera;
class CameraBrain;

class VcamSystem : public engine::Service {
  public:
    explicit VcamSystem(engine::Engine& e);
    ~VcamSystem() override;
    static VcamSystem& Get();
    static VcamSystem* Find();  // null when no camera ever registered

    uint64_t NextSerial() { return ++serial_; }
    void Register(VirtualCamera* c);
    void Unregister(VirtualCamera* c);
    void Register(CameraBrain* b);
    void Unregister(CameraBrain* b);

    // Highest priority among the enabled cameras; the most recently enabled among equals.
    VirtualCamera* LiveCamera() const;
    bool IsLive(const VirtualCamera* c) const;

    // The frame step (also callable by tests with an explicit dt; `dt < 0` reads the clock).
    void Update(float dt = -1.0f);

  private:
    engine::Engine& engine_;
    int systemId_ = 0;
    uint64_t serial_ = 0;
    std::vector<engine::Handle<VirtualCamera>> cameras_;
    std::vector<engine::Handle<CameraBrain>> brains_;
};

}  // namespace vcam
