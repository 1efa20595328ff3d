#pragma once
// Shared by the native suites: a script that records the messages it answers, with the
// thread each one arrived on, and a fixture for tests that need the real JVM.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/core.h"
#include "engine/native/android_java_class.h"
#include "engine/native/java_vm.h"
#include "engine/native/native_messages.h"

namespace test {

// Collects the log lines written while it lives.
class LogCapture {
  public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_)) {
        engine::Log::Logger().sinks().push_back(sink_);
    }
    ~LogCapture() {
        auto& sinks = engine::Log::Logger().sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string text() const { return lines_.str(); }
    // Lines containing `part`.
    int Count(const std::string& part) const {
        int n = 0;
        std::istringstream in(lines_.str());
        for (std::string line; std::getline(in, line);) n += line.find(part) != line.npos;
        return n;
    }

  private:
    std::ostringstream lines_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

// Starts the JVM with this build's test classes; empty when it runs, else why not.
inline std::string StartTestJvm() {
#if !LINESWORD_TEST_JNI
    return "built without a JDK: the Java bridge is not exercised";
#else
    engine::JavaVm::Instance().SetClassPath(LINESWORD_TEST_CLASSES);
    if (!engine::JavaVm::Instance().Available()) return "no Java VM could be started here";
    return {};
#endif
}

// Skips without a JVM; clears linesword.test.Recorder, whose log the tests read back through
// static calls.
class JvmTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::string why = StartTestJvm(); !why.empty()) GTEST_SKIP() << why;
        recorder = engine::AndroidJavaClass("linesword.test.Recorder");
        ASSERT_TRUE(recorder.valid());
        ASSERT_TRUE(recorder.CallStatic("clear"));
        engine::NativeMessages::Instance().Clear();
    }
    std::string RecorderLog() {
        return recorder.CallStatic<std::string>("log").value_or("<no log>");
    }
    engine::AndroidJavaClass recorder;
};

class MessageLog : public engine::Script {
  public:
    ENGINE_COMPONENT(MessageLog)
    struct Got {
        std::string method, text;
        std::thread::id thread;
    };
    std::vector<Got> got;
    void Awake() override {
        for (const char* m : {"RewardSucCallBack", "AndroidCallBack"})
            OnMessage(m, [this, m](const std::string& text) {
                got.push_back({m, text, std::this_thread::get_id()});
            });
    }
};

}  // namespace test
