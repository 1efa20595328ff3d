#pragma once
// The analytics bridge on a scene object that survives scene loads: each operation passes its
// arguments, in order, to the host activity's method of the same name. The activity object is
// made when the script wakes; without it (no Java VM, a missing class) every event logs a line
// and is dropped.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/script.h"
#include "engine/native/android_java_object.h"
#include "game/bridge/host_classes.h"
#include "game/core/script_fields.h"

namespace game {

class UmengSDK : public engine::Script {
  public:
    ENGINE_COMPONENT(UmengSDK)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = UmengSDK;
        return std::tuple{GAME_FIELD(nativeClass)};
    }
    // The live script, set when it wakes (the last one to wake wins); null before that.
    static engine::Handle<UmengSDK> Instance;

    // The host activity class (scene); read when the script wakes.
    std::string nativeClass{kNativeActivityClass};

    void Awake() override;

    void EventObject(const std::string& eventId);
    void EventObjectStr(const std::string& eventId, const std::string& eventName);
    // `level` goes as its own kind: a string as a string, an int as a 32-bit int.
    void EventObjectPair(const std::string& eventId, const std::string& eventName,
                         const engine::JavaArg& level);
    void EventObjectPairCount(const std::string& eventId, const std::string& eventName,
                              int32_t level);
    void FirebaseEventObjectStr(const std::string& eventId, const std::string& eventName);
    void FirebaseEventObjectPair(const std::string& eventId, const std::string& eventName,
                                 int32_t level);
    // The native side may call it by name; it has nothing to do.
    void AndroidCallBack() {}

    bool hasNativeObject() const { return mJo.value.valid(); }

  private:
    void Send(const char* method, std::vector<engine::JavaArg> args);
    engine::Fresh<engine::AndroidJavaObject> mJo;
};

}  // namespace game
