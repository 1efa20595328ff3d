/*
 * Passes haptic requests to a single backend, chosen by platform at compile time unless SetBackend
 * replaces it. The static calls enter through PlayCurrent, which finds the service on the running
 * engine.
 */
#include "engine/haptics/haptics.h"

#include "engine/haptics/desktop_haptics.h"
#include "engine/haptics/vibrator_haptics.h"

namespace engine {

std::string_view HapticName(HapticKind k) {
    switch (k) {
        case HapticKind::Success:
            return "success";
        case HapticKind::Failure:
            return "failure";
        case HapticKind::Light:
            return "light";
    }
    return "?";
}

std::unique_ptr<HapticsBackend> PlatformHaptics() {
#if defined(__ANDROID__)
    return std::make_unique<VibratorHaptics>();
#else
    return std::make_unique<DesktopHaptics>();
#endif
}

Haptics::Haptics(Engine&) : backend_(PlatformHaptics()) {}

Haptics& Haptics::Get() {
    return Engine::Get().Service<Haptics>();
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    // backend_ is never left null, because Play and backend() dereference it unchecked.
    backend_ = backend ? std::move(backend) : PlatformHaptics();
}

void Haptics::PlayCurrent(HapticKind kind) {
    // The engine is checked first because Get goes through it.
    if (Engine::Current()) Get().Play(kind);
}

}  // namespace engine
