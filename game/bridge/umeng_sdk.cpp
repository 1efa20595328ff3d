/*
 * Forwards analytics events to a Java object by method name. Awake makes that object once, and
 * each event method packs its arguments in order and hands them to Send, which drops the event
 * with a log line when there is no object or the call fails. Nothing is queued or retried, so
 * events sent before Awake are lost.
 */
#include "game/bridge/umeng_sdk.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

engine::Handle<UmengSDK> UmengSDK::Instance;

void UmengSDK::Awake() {
    // A second script that wakes takes over Instance, while the first object lives on.
    Instance = engine::Handle<UmengSDK>(this);
    engine::DontDestroyOnLoad(gameObject());
    OnMessage("AndroidCallBack", [this](const std::string&) { AndroidCallBack(); });
    // nativeClass is read only here, so changing it later has no effect.
    mJo.value = engine::AndroidJavaObject(nativeClass);
    if (!mJo.value)
        engine::Log::Info("analytics: no native object ({}); events are dropped", nativeClass);
}

// The method text must match the Java method's name exactly: a mismatch shows up only at run time,
// not when compiling.
void UmengSDK::Send(const char* method, std::vector<engine::JavaArg> args) {
    if (!mJo.value) {
        engine::Log::Info("analytics: {} dropped: no native object", method);
        return;
    }
    if (!mJo.value.CallArgs(method, args))
        engine::Log::Info("analytics: {} did not reach the native side", method);
}

void UmengSDK::EventObject(const std::string& eventId) {
    Send("EventObject", {eventId});
}

void UmengSDK::EventObjectStr(const std::string& eventId, const std::string& eventName) {
    Send("EventObjectStr", {eventId, eventName});
}

void UmengSDK::EventObjectPair(const std::string& eventId, const std::string& eventName,
                               const engine::JavaArg& level) {
    Send("EventObjectPair", {eventId, eventName, level});
}

void UmengSDK::EventObjectPairCount(const std::string& eventId, const std::string& eventName,
                                    int32_t level) {
    Send("EventObjectPairCount", {eventId, eventName, level});
}

void UmengSDK::FirebaseEventObjectStr(const std::string& eventId, const std::string& eventName) {
    Send("FirebaseEventObjectStr", {eventId, eventName});
}

void UmengSDK::FirebaseEventObjectPair(const std::string& eventId, const std::string& eventName,
                                       int32_t level) {
    Send("FirebaseEventObjectPair", {eventId, eventName, level});
}

}  // namespace game
