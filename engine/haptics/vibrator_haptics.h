#pragma once
// Phone feedback: each request becomes one vibration of the device's vibrator, through the
// native bridge's linesword.Vibration class. The class is looked up on the first request, so
// nothing starts a Java VM before the game asks for feedback. A device without a usable
// vibrator (none, no permission, no Java side at all) gives one log line and stays silent.
// Main thread only, like the Haptics service that owns it.
#include "engine/haptics/haptics_backend.h"
#include "engine/native/android_java_class.h"

namespace engine {

struct VibrationPulse {
    int milliseconds;
    int amplitude;  // 1..255
};
// A short soft tick for light, a clear pulse for success, a long strong one for failure.
VibrationPulse VibrationFor(HapticKind kind);

class VibratorHaptics : public HapticsBackend {
  public:
    void Play(HapticKind kind) override;
    // Requests the vibrator carried out.
    int played() const { return played_; }

  private:
    AndroidJavaClass vibration_;
    bool lookedUp_ = false;
    bool reportedSilent_ = false;
    int played_ = 0;
};

}  // namespace engine
