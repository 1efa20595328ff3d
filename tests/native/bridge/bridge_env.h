#pragma once
// The game on a headless engine (tests/game/game_fixture.h) with the JVM of the native suites,
// whose class path holds the stand-ins for the host app's classes (bridge/java).
#include <string>

#include "engine/native/android_java_class.h"
#include "engine/native/native_messages.h"
#include "game/bridge/host_classes.h"
#include "native_env.h"
#include "tests/game/game_fixture.h"

namespace test {

class BridgeTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        engine::NativeMessages::Instance().Clear();
        if (std::string why = StartTestJvm(); !why.empty()) GTEST_SKIP() << why;
        recorder = engine::AndroidJavaClass("linesword.test.Recorder");
        ads = engine::AndroidJavaClass("linesword.host.AppLovinSDK");
        ASSERT_TRUE(recorder.valid() && ads.valid());
        ASSERT_TRUE(recorder.CallStatic("clear"));
    }
    void TearDown() override {
        engine::NativeMessages::Instance().Clear();
        GameFixture::TearDown();
    }
    // What the stand-ins recorded, one call a line.
    std::string HostLog() { return recorder.CallStatic<std::string>("log").value_or("<no log>"); }
    // A report from the Java side to the entry object, as the host sends it ("(null)": null).
    void Report(const std::string& method, const std::string& text = "",
                const std::string& object = std::string(game::kNativeReceiver)) {
        ASSERT_TRUE(ads.CallStatic("report", object, method, text));
    }

    engine::AndroidJavaClass recorder;
    engine::AndroidJavaClass ads;
};

}  // namespace test
