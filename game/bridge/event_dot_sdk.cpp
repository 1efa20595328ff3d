/*
 * Forwards analytics events to a Java object made on the first call. LogEvent runs InitSDK itself,
 * so callers need no setup; an event that cannot be delivered is logged, not queued or retried.
 */
#include "game/bridge/event_dot_sdk.h"

#include "engine/core/log.h"

namespace game {

EventDotSDK& EventDotSDK::Instance() {
    return engine::Engine::Get().Service<EventDotSDK>();
}

void EventDotSDK::InitSDK() {
    // Once: a missing class stays missing, and each attempt would log again.
    if (mCreateTried) return;
    mCreateTried = true;
    // nativeClass is read only here, so changing it after the first attempt has no effect.
    mJo = engine::AndroidJavaObject(nativeClass);
    if (!mJo)
        engine::Log::Info("analytics: no native object ({}); events are dropped", nativeClass);
}

void EventDotSDK::LogEvent(const std::string& eventId, const std::string& eventParam1) {
    InitSDK();
    if (!mJo) {
        engine::Log::Info("analytics: FirebaseEvent dropped: no native object");
        return;
    }
    if (!mJo.Call("FirebaseEvent", eventId, eventParam1))
        engine::Log::Info("analytics: FirebaseEvent did not reach the native side");
}

}  // namespace game
