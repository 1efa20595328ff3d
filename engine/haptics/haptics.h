#pragma once
// Haptic feedback for the running engine: Haptics::Success() / Failure() / Light() go to the
// current backend: the platform's by default (the vibrator on Android, the desktop backend
// elsewhere). Without an engine the calls do nothing.
#include <memory>

#include "engine/core/engine.h"
#include "engine/haptics/haptics_backend.h"

namespace engine {

// The vibrator on Android, the desktop backend elsewhere.
std::unique_ptr<HapticsBackend> PlatformHaptics();

class Haptics : public Service {
  public:
    explicit Haptics(Engine& e);

    static Haptics& Get();
    static void Success() { PlayCurrent(HapticKind::Success); }
    static void Failure() { PlayCurrent(HapticKind::Failure); }
    static void Light() { PlayCurrent(HapticKind::Light); }

    void Play(HapticKind kind) { backend_->Play(kind); }
    // Null restores the platform's backend. The service owns the backend.
    void SetBackend(std::unique_ptr<HapticsBackend> backend);
    HapticsBackend& backend() { return *backend_; }

  private:
    static void PlayCurrent(HapticKind kind);
    std::unique_ptr<HapticsBackend> backend_;
};

}  // namespace engine
