/*
 * Reads and sets the clock values held by the running engine. Nothing is cached here: each call
 * fetches the state again through T(). The scaled getters look at inFixedStep and switch to the
 * fixed-step values while it is set, so the same caller code works in a frame and in a fixed step.
 */
#include "engine/core/time.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// The clock's setters live here; the engine's frame writes the rest.
struct TimeAccess {
    static TimeState& Of(Engine& e) { return e.time_; }
};

}  // namespace engine

namespace engine::Time {
namespace {
TimeState& T() {
    return TimeAccess::Of(Engine::Get());
}
}  // namespace

float deltaTime() {
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float fixedDeltaTime() {
    return T().fixedDeltaTime;
}
void SetFixedDeltaTime(float dt) {
    // Written as !(dt > 0) rather than dt <= 0 so that NaN is refused too; isfinite then refuses
    // infinity.
    if (!(dt > 0) || !std::isfinite(dt)) {
        Log::Warn("time: fixedDeltaTime {} ignored (must be > 0)", dt);
        return;
    }
    T().fixedDeltaTime = dt;
}
float timeScale() {
    return T().timeScale;
}
void SetTimeScale(float s) {
    // Zero passes here, unlike for the fixed step.
    if (!(s >= 0) || !std::isfinite(s)) {
        Log::Warn("time: timeScale {} ignored (must be >= 0)", s);
        return;
    }
    T().timeScale = s;
}
float time() {
    // The cast to float loses precision as the clock grows; timeAsDouble picks the same clock
    // without it.
    return float(T().inFixedStep ? T().fixedTime : T().time);
}
float unscaledTime() {
    return float(T().unscaledTime);
}
double timeAsDouble() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
double unscaledTimeAsDouble() {
    return T().unscaledTime;
}
double fixedTimeAsDouble() {
    return T().fixedTime;
}
float realtimeSinceStartup() {
    return float(T().realtimeSinceStartup);
}
int frameCount() {
    return T().frameCount;
}
int targetFrameRate() {
    return T().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
    T().targetFrameRate = fps;
}

}  // namespace engine::Time
