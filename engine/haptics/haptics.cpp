#include "engine/haptics/haptics.h"

#include "engine/haptics/desktop_haptics.h"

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

Haptics::Haptics(Engine&) : backend_(std::make_unique<DesktopHaptics>()) {}

Haptics& Haptics::Get() {
    return Engine::Get().Service<Haptics>();
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<DesktopHaptics>();
}

void Haptics::PlayCurrent(HapticKind kind) {
    if (Engine::Current()) Get().Play(kind);
}

}  // namespace engine
