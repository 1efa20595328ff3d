#pragma once
// Where haptic feedback goes: the desktop backend (log + game-controller rumble), the phone's
// vibrator through the native bridge, and a recording backend for tests.
#include <string_view>
#include <vector>

namespace engine {

enum class HapticKind { Success, Failure, Light };

std::string_view HapticName(HapticKind k);  // "success", "failure", "light"

class HapticsBackend {
  public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticKind kind) = 0;
};

// Remembers every request, in order.
class RecordingHaptics : public HapticsBackend {
  public:
    void Play(HapticKind kind) override { played.push_back(kind); }
    std::vector<HapticKind> played;
};

}  // namespace engine
