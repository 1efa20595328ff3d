/*
 * Turns each request into a Java vibrate call and counts those that report success. Two flags make
 * the class lookup and the dropped-feedback log line happen once per object.
 */
#include "engine/haptics/vibrator_haptics.h"

#include "engine/core/log.h"

namespace engine {

VibrationPulse VibrationFor(HapticKind kind) {
    switch (kind) {
        case HapticKind::Success:
            return {60, 160};
        case HapticKind::Failure:
            return {250, 255};
        case HapticKind::Light:
            return {20, 80};
    }
    return {0, 0};
}

void VibratorHaptics::Play(HapticKind kind) {
    if (!lookedUp_) {
        // Set before the lookup, so a class that was not found is not searched for again.
        lookedUp_ = true;
        vibration_ = AndroidJavaClass("linesword.Vibration");
    }
    VibrationPulse v = VibrationFor(kind);
    std::optional<bool> done =
        vibration_ ? vibration_.CallStatic<bool>("vibrate", v.milliseconds, v.amplitude)
                   : std::nullopt;
    // A missing class, a call without a result and a plain false all count as dropped.
    if (done.value_or(false)) {
        ++played_;
        return;
    }
    if (!reportedSilent_) {
        reportedSilent_ = true;
        Log::Info("haptics: no usable vibrator, {} feedback dropped (later drops are not logged)",
                  HapticName(kind));
    }
}

}  // namespace engine
