#pragma once
// The second analytics bridge, a plain object made on first use: LogEvent forwards an event
// and its first parameter to the host activity's "FirebaseEvent". The activity object is made
// on the first event, once; without it every event logs a line and is dropped.
#include <string>

#include "engine/core/engine.h"
#include "engine/native/android_java_object.h"
#include "game/bridge/host_classes.h"

namespace game {

class EventDotSDK : public engine::Service {
  public:
    explicit EventDotSDK(engine::Engine&) {}
    static EventDotSDK& Instance();

    engine::AndroidJavaObject mJo;  // empty until the first event
    // The host activity class; read when the object is made.
    std::string nativeClass{kNativeActivityClass};

    void InitSDK();
    void LogEvent(const std::string& eventId, const std::string& eventParam1);

  private:
    bool mCreateTried = false;
};

}  // namespace game
