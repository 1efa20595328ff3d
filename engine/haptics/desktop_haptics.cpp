/*
 * Plays haptic requests as rumble on one open SDL device. Play has EnsureDevice check or find the
 * device, then sends the pattern to whichever handle is open; at most one of controller_ and
 * joystick_ is set. The subsystem start is tried once, while the device search is repeated on each
 * request that finds none open.
 */
#include "engine/haptics/desktop_haptics.h"

#include "engine/core/log.h"

namespace engine {
namespace {
struct Rumble {
    Uint16 low, high;
    Uint32 ms;
};
// A clear double-motor buzz for success, a longer heavy one for failure, a tick for light.
Rumble PatternFor(HapticKind k) {
    switch (k) {
        case HapticKind::Success:
            return {0x5000, 0xA000, 120};
        case HapticKind::Failure:
            return {0xC000, 0x8000, 300};
        case HapticKind::Light:
            return {0x2000, 0x3000, 40};
    }
    // Reached only by a value outside the enum; zero strength means no rumble.
    return {0, 0, 0};
}
}  // namespace

DesktopHaptics::~DesktopHaptics() {
    // The device handle must be closed before the subsystem that owns it shuts down.
    Close();
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopHaptics::Close() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (joystick_) SDL_JoystickClose(joystick_);
    // Clearing both makes a second Close harmless and hasDevice false.
    controller_ = nullptr;
    joystick_ = nullptr;
}

void DesktopHaptics::EnsureDevice() {
    if (!initialised_ && !initFailed_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            initialised_ = true;
        } else {
            // Remembered so that later requests neither retry nor log again.
            initFailed_ = true;
            Log::Debug("haptics: no controller support ({})", SDL_GetError());
        }
    }
    if (!initialised_) return;
    // A device unplugged since the last request is dropped; look for another.
    if (controller_ && !SDL_GameControllerGetAttached(controller_)) Close();
    if (joystick_ && !SDL_JoystickGetAttached(joystick_)) Close();
    if (hasDevice()) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            controller_ = SDL_GameControllerOpen(i);
            if (controller_) return;
        }
        // Also reached when a controller fails to open, so the same device gets a second chance as
        // a plain joystick.
        joystick_ = SDL_JoystickOpen(i);
        if (joystick_) return;
    }
}

void DesktopHaptics::Play(HapticKind kind) {
    Log::Debug("haptics: {}", HapticName(kind));
    EnsureDevice();
    Rumble r = PatternFor(kind);
    // Stays 0 when no device is open, so that case logs no rumble failure.
    int rc = 0;
    if (controller_)
        rc = SDL_GameControllerRumble(controller_, r.low, r.high, r.ms);
    else if (joystick_)
        rc = SDL_JoystickRumble(joystick_, r.low, r.high, r.ms);
    if (rc != 0) Log::Debug("haptics: the controller cannot rumble ({})", SDL_GetError());
}

}  // namespace engine
