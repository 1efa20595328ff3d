#pragma once
// Desktop feedback: a debug log line per request, and a short rumble on the first attached
// game controller (or joystick) that supports it. The controller subsystem is started on the
// first request, so headless runs that never vibrate never touch it.
#include <SDL.h>

#include "engine/haptics/haptics_backend.h"

namespace engine {

class DesktopHaptics : public HapticsBackend {
  public:
    DesktopHaptics() = default;
    ~DesktopHaptics() override;
    DesktopHaptics(const DesktopHaptics&) = delete;
    DesktopHaptics& operator=(const DesktopHaptics&) = delete;

    void Play(HapticKind kind) override;
    bool hasDevice() const { return controller_ || joystick_; }

  private:
    void EnsureDevice();
    void Close();

    bool initialised_ = false;
    bool initFailed_ = false;
    SDL_GameController* controller_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace engine
