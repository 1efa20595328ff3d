// The analytics bridges against the stand-in host activity
// (bridge/java/linesword/host/GameActivity): methods by name, arguments in order and type.
#include <gtest/gtest.h>

#include "bridge_env.h"
#include "game/bridge/event_dot_sdk.h"
#include "game/bridge/placeholder_sdks.h"
#include "game/bridge/umeng_sdk.h"

namespace {

using game::UmengSDK;

class Analytics : public test::BridgeTest {
  protected:
    // The object is active when the script is added, so the script wakes and builds its native
    // object before this returns. The name "SDK" is also the address used for messages from the
    // native side.
    UmengSDK* Wake() {
        auto* go = engine::GameObject::Create("SDK");
        return go->AddComponent<UmengSDK>();
    }
};

// One event and the line it should leave in the host log. The send function makes a real C++ call,
// so overload choice is tested along with the name.
struct EventCase {
    const char* name;
    void (*send)(UmengSDK&);
    const char* recorded;
};
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

class AnalyticsEvents : public Analytics, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnalyticsEvents, ReachTheHostMethodOfTheSameName) {
    UmengSDK* sdk = Wake();
    // Without a native object the event would be dropped, so the test stops here with a clearer
    // failure than a log mismatch.
    ASSERT_TRUE(sdk->hasNativeObject());
    GetParam().send(*sdk);
    // The constructor line comes from waking the script. Comparing the whole log also rules out a
    // second construction or a repeated event.
    EXPECT_EQ(HostLog(), std::string("GameActivity()\n") + GetParam().recorded);
}

// The quotes in the record tell the overloads apart: pair_string must arrive as "7" and pair_int
// as a bare 7. The count is written -2147483647 - 1 because 2147483648 does not fit an int before
// the minus is applied. The escaped bytes are U+4E2D in UTF-8, which checks text beyond ASCII.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsEvents,
    ::testing::Values(
        EventCase{"event", [](UmengSDK& s) { s.EventObject("Start"); }, "EventObject(Start)"},
        EventCase{"event_str", [](UmengSDK& s) { s.EventObjectStr("Videos", "AddCoinsAD"); },
                  "EventObjectStr(Videos,AddCoinsAD)"},
        // The coins screen's event: the level as the text it was given.
        EventCase{"pair_string",
                  [](UmengSDK& s) { s.EventObjectPair("Videos", "AddCoinsAD", "7"); },
                  "EventObjectPair(Videos,AddCoinsAD,\"7\")"},
        EventCase{"pair_int", [](UmengSDK& s) { s.EventObjectPair("Videos", "AddCoinsAD", 7); },
                  "EventObjectPair(Videos,AddCoinsAD,7)"},
        EventCase{"pair_count",
                  [](UmengSDK& s) { s.EventObjectPairCount("Level", "Win", -2147483647 - 1); },
                  "EventObjectPairCount(Level,Win,-2147483648)"},
        EventCase{"firebase_str",
                  [](UmengSDK& s) { s.FirebaseEventObjectStr("Level", "\xE4\xB8\xAD"); },
                  "FirebaseEventObjectStr(Level,\xE4\xB8\xAD)"},
        EventCase{"firebase_pair",
                  [](UmengSDK& s) { s.FirebaseEventObjectPair("Level", "Win", 3); },
                  "FirebaseEventObjectPair(Level,Win,3)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both scripts share one object, so that object has to survive the scene load for the two Instance
// pointers to stay the same.
TEST_F(Analytics, TheScriptRegistersItselfAndOutlivesASceneLoad) {
    UmengSDK* sdk = Wake();
    auto* ga = sdk->gameObject()->AddComponent<game::GASDK>();
    EXPECT_EQ(UmengSDK::Instance.Get(), sdk);
    EXPECT_EQ(game::GASDK::Instance.Get(), ga);
    game::RegisterScenes();
    engine::SceneManager::Get().LoadScene(0);
    // Running a frame after the load lets a late removal of the object show up as well.
    engine.RunFrames(1);
    EXPECT_EQ(UmengSDK::Instance.Get(), sdk);
    EXPECT_EQ(game::GASDK::Instance.Get(), ga);
    // The native side's AndroidCallBack has a receiver, so it is not a dropped message.
    int problems = engine::Log::ProblemCount();
    engine::NativeMessages::Post("SDK", "AndroidCallBack", "x");
    engine.RunFrames(1);
    EXPECT_EQ(engine::Log::ProblemCount(), problems);
}

TEST_F(Analytics, WithoutTheHostClassEventsAreDroppedWithALine) {
    auto* go = engine::GameObject::Create("SDK");
    // The script must not wake until nativeClass is changed. On an active object AddComponent
    // would already have built the native object from the default class, as Wake relies on.
    go->SetActive(false);
    auto* sdk = go->AddComponent<UmengSDK>();
    sdk->nativeClass = "linesword.host.NoSuchActivity";
    go->SetActive(true);
    EXPECT_FALSE(sdk->hasNativeObject());
    // Started after the script woke, so the count of 2 covers just the two dropped events and
    // nothing logged while waking.
    test::LogCapture log;
    sdk->EventObjectPair("Videos", "AddCoinsAD", "7");
    sdk->FirebaseEventObjectPair("Level", "Win", 3);
    EXPECT_EQ(log.Count("analytics: "), 2) << log.text();
    EXPECT_EQ(HostLog(), "");
}

// The first LogEvent constructs the object, and the second event and the late InitSDK reuse it, so
// the log has one constructor line and InitSDK leaves no trace.
TEST_F(Analytics, EventDotMakesItsObjectOnTheFirstEventOnce) {
    game::EventDotSDK& dot = game::EventDotSDK::Instance();
    EXPECT_EQ(HostLog(), "");
    dot.LogEvent("Level", "Start");
    dot.LogEvent("Level", "End");
    dot.InitSDK();
    EXPECT_EQ(HostLog(), "GameActivity()\nFirebaseEvent(Level,Start)\nFirebaseEvent(Level,End)");
}

}  // namespace
