// The bridge against a real JVM: tests/native/java/linesword/test/Recorder.java records what
// it receives, and the test reads that record back through JNI.
#include <gtest/gtest.h>

#include "engine/native/android_java_object.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/native/install_native.h"
#include "engine/native/java_vm.h"
#include "engine/native/native_messages.h"
#include "native_env.h"

#if LINESWORD_TEST_JNI
#include "engine/native/jni_detail.h"
#endif

namespace {

using engine::AndroidJavaObject;
using engine::JavaArg;

// Recorder's constructors are recorded too, so each object made from this name adds a "new(" line
// to the log.
constexpr const char* kRecorder = "linesword.test.Recorder";

class JavaObjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
#if !LINESWORD_TEST_JNI
        GTEST_SKIP() << "built without a JDK: the Java bridge is not exercised";
#else
        // The class path must be set before the VM is first asked for, since a running VM does not
        // take a new one.
        engine::JavaVm::Instance().SetClassPath(LINESWORD_TEST_CLASSES);
        if (!engine::JavaVm::Instance().Available())
            GTEST_SKIP() << "no Java VM could be started here";
        // Recorder's record is static and the message queue is shared by the process, so both
        // would otherwise carry over from the test before.
        CallRecorder("clear");
        engine::NativeMessages::Instance().Clear();
#endif
    }

    // Runs a static method of Recorder; returns its string result ("" for void ones).
    static std::string CallRecorder(const char* method) {
#if LINESWORD_TEST_JNI
        // Goes through plain JNI and not through the bridge, so a fault in the bridge cannot also
        // distort the record it is checked against.
        JNIEnv* env = engine::JavaVm::Instance().Env();
        // The frame collects the local references made below, so the one PopLocalFrame at the end
        // frees them on each path.
        if (!env || env->PushLocalFrame(8) != JNI_OK) return "<no env>";
        std::string out;
        jclass cls = env->FindClass("linesword/test/Recorder");
        // JNI finds a method only by its exact signature, and log is the one method called here
        // that returns a string.
        bool isLog = std::string(method) == "log";
        jmethodID id =
            cls ? env->GetStaticMethodID(cls, method, isLog ? "()Ljava/lang/String;" : "()V")
                : nullptr;
        if (!id) {
            // A failed class or method lookup leaves a Java exception pending, which has to be
            // cleared before further JNI calls. The returned marker then makes a comparison with
            // the log fail readably.
            env->ExceptionClear();
            out = "<no Recorder." + std::string(method) + ">";
        } else if (isLog) {
            auto s = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
            // Copied into a C++ string before the frame is popped, because s is no longer valid
            // after that.
            out = engine::jni_detail::ToUtf8(env, s);
        } else {
            env->CallStaticVoidMethod(cls, id);
        }
        env->PopLocalFrame(nullptr);
        return out;
#else
        (void)method;
        return {};
#endif
    }
    static std::string Log() {
        return CallRecorder("log");
    }
};

TEST_F(JavaObjectTest, ConstructsByClassNameWithDotsOrSlashes) {
    AndroidJavaObject dotted(kRecorder);
    // The bytes are U+540D in UTF-8. The two arguments also select a different constructor from
    // the one used above.
    AndroidJavaObject slashed("linesword/test/Recorder", "\xE5\x90\x8D", 7);
    EXPECT_TRUE(dotted.valid());
    EXPECT_TRUE(slashed.valid());
    EXPECT_EQ(Log(), "new()\nnew(\xE5\x90\x8D,7)");
}

struct CallCase {
    const char* name;
    const char* method;
    std::vector<JavaArg> args;
    // Exact log text. Strings are recorded as value|length in UTF-16 units|code points in hex, so
    // a damaged conversion shows even where the printed text looks right.
    std::string recorded;
};
void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}

class JavaObjectCall : public JavaObjectTest, public ::testing::WithParamInterface<CallCase> {};

// Each method exists only with its exact parameter type, so a call that lands proves the
// signature; the recorded text proves the value.
TEST_P(JavaObjectCall, ReachesJavaWithTheArgumentTypes) {
    AndroidJavaObject rec(kRecorder);
    ASSERT_TRUE(rec.valid());
    // Drops the constructor's line, leaving only the call under test in the log.
    CallRecorder("clear");
    EXPECT_TRUE(rec.CallArgs(GetParam().method, GetParam().args));
    EXPECT_EQ(Log(), GetParam().recorded);
}

// In unicode_string the length is 4 for three code points, since the emoji takes two units: 1 + 1
// + 2. The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int
// before the minus is applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, JavaObjectCall,
    ::testing::Values(
        CallCase{"no_args", "ping", {}, "ping()"},
        CallCase{"int", "number", {JavaArg(42)}, "int:42"},
        CallCase{"int_min", "number", {JavaArg(int32_t(-2147483647 - 1))}, "int:-2147483648"},
        CallCase{"bool", "flag", {JavaArg(true)}, "bool:true"},
        CallCase{"float", "ratio", {JavaArg(0.25f)}, "float:0.25"},
        CallCase{"ascii_string", "text", {JavaArg("Videos")}, "string:Videos|6|56 69 64 65 6f 73"},
        // U+00E9, U+4E2D and U+1F600: two, three and four UTF-8 bytes; the emoji is one code
        // point in two UTF-16 units.
        CallCase{"unicode_string",
                 "text",
                 {JavaArg("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80")},
                 "string:\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80|4|e9 4e2d 1f600"},
        CallCase{"mixed",
                 "mixed",
                 {JavaArg("AddCoinsAD"), JavaArg(3), JavaArg(false), JavaArg(1.5f)},
                 "mixed:AddCoinsAD,3,false,1.5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JavaObjectTest, MissingClassIsLoggedAndCallsOnItFail) {
    // The problem count runs on for the whole process, so tests compare it with an earlier reading
    // and not with zero.
    int before = engine::Log::ProblemCount();
    AndroidJavaObject none("linesword.test.NoSuchClass");
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(engine::Log::ProblemCount(), before + 1);
    EXPECT_FALSE(none.Call("ping"));
}

struct FailCase {
    const char* name;
    const char* method;
    std::vector<JavaArg> args;
};
void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class JavaObjectCallFails : public JavaObjectTest,
                            public ::testing::WithParamInterface<FailCase> {};

// The failure is logged, the pending Java exception cleared, and the object still works.
TEST_P(JavaObjectCallFails, IsLoggedAndReturnsFalse) {
    AndroidJavaObject rec(kRecorder);
    ASSERT_TRUE(rec.valid());
    // Read after the object is made, so only the failing call can account for the difference.
    int before = engine::Log::ProblemCount();
    EXPECT_FALSE(rec.CallArgs(GetParam().method, GetParam().args));
    EXPECT_EQ(engine::Log::ProblemCount(), before + 1);
    CallRecorder("clear");
    // JNI does not allow ordinary calls while an exception is pending, so this call also depends
    // on the failed one having cleaned up.
    EXPECT_TRUE(rec.Call("ping"));
    EXPECT_EQ(Log(), "ping()");
}

INSTANTIATE_TEST_SUITE_P(Cases, JavaObjectCallFails,
                         ::testing::Values(FailCase{"missing_method", "noSuchMethod", {JavaArg(1)}},
                                           // number(int) exists, number(String) does not
                                           FailCase{
                                               "wrong_argument_type", "number", {JavaArg("42")}},
                                           FailCase{"java_exception", "fail", {JavaArg("boom")}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Moving hands over the same reference without making a Java object: after two moves the log still
// has a single new() line.
TEST_F(JavaObjectTest, MovesKeepOneOwner) {
    AndroidJavaObject a(kRecorder);
    // Kept to show that b holds this very reference, not a second one to the same Java object.
    void* ref = a.raw();
    AndroidJavaObject b(std::move(a));
    EXPECT_FALSE(a.valid());
    EXPECT_EQ(b.raw(), ref);
    AndroidJavaObject c;
    // Move assignment is separate code from the move constructor, so it is exercised on its own,
    // into an empty object.
    c = std::move(b);
    EXPECT_FALSE(b.valid());
    EXPECT_TRUE(c.Call("number", 5));
    EXPECT_EQ(Log(), "new()\nint:5");
}

#if LINESWORD_TEST_JNI
// A weak reference outlives the object only until a full collection once the bridge has
// released its global reference.
TEST_F(JavaObjectTest, DestructionReleasesTheGlobalReference) {
    JNIEnv* env = engine::JavaVm::Instance().Env();
    jweak weak = nullptr;
    {
        AndroidJavaObject rec(kRecorder);
        // Taken while rec still holds its global reference. A weak reference does not keep the
        // object alive, so it can tell afterwards whether something else does.
        weak = env->NewWeakGlobalRef(static_cast<jobject>(rec.raw()));
        // A weak reference compares equal to null once its object is collected. Checking that it
        // does not yet keeps the final check from passing for the wrong reason.
        ASSERT_FALSE(env->IsSameObject(weak, nullptr));
    }
    jclass system = env->FindClass("java/lang/System");
    env->CallStaticVoidMethod(system, env->GetStaticMethodID(system, "gc", "()V"));
    // Native code that does not return to Java has its local references freed only when it deletes
    // them or the thread detaches.
    env->DeleteLocalRef(system);
    EXPECT_TRUE(env->IsSameObject(weak, nullptr));
    // The weak reference is itself a JNI resource and stays allocated after its object is gone.
    env->DeleteWeakGlobalRef(weak);
}
#endif

TEST_F(JavaObjectTest, WorksFromAThreadNotYetAttached) {
    // Written by the worker and read only after join, so no lock is needed.
    bool made = false, called = false;
    std::thread worker([&] {
        // The object is made, used and destroyed on the worker, so its release also runs on that
        // thread.
        AndroidJavaObject rec(kRecorder);
        made = rec.valid();
        called = rec.Call("number", 9);
    });
    worker.join();
    EXPECT_TRUE(made);
    EXPECT_TRUE(called);
    EXPECT_EQ(Log(), "new()\nint:9");
}

struct PostCase {
    const char* name;
    const char* method;  // Recorder's way of posting
};
void PrintTo(const PostCase& c, std::ostream* os) {
    *os << c.name;
}

class JavaPostsMessages : public JavaObjectTest, public ::testing::WithParamInterface<PostCase> {};

// Java code posts through linesword.NativeMessages.send; the script gets it next frame, on
// the main thread, with the text intact.
TEST_P(JavaPostsMessages, ToTheNamedObjectNextFrame) {
    engine::Engine e;
    engine::InstallNative();
    auto* log = engine::GameObject::Create("SceneEntry")->AddComponent<test::MessageLog>();
    AndroidJavaObject rec(kRecorder);
    // Only one frame is run afterwards, so the message must be queued by the time this call
    // returns, even when Java posts it from a thread of its own.
    ASSERT_TRUE(rec.Call(GetParam().method, "SceneEntry", "RewardSucCallBack",
                         "\xE4\xB8\xAD\xF0\x9F\x98\x80"));
    EXPECT_TRUE(log->got.empty());
    e.RunFrames(1);
    ASSERT_EQ(log->got.size(), 1u);
    EXPECT_EQ(log->got[0].method, "RewardSucCallBack");
    EXPECT_EQ(log->got[0].text, "\xE4\xB8\xAD\xF0\x9F\x98\x80");
    // Holds for both ways of posting: the handler runs on the thread that runs the frame, not on
    // the one that posted.
    EXPECT_EQ(log->got[0].thread, std::this_thread::get_id());
}

INSTANTIATE_TEST_SUITE_P(Cases, JavaPostsMessages,
                         ::testing::Values(PostCase{"calling_thread", "post"},
                                           PostCase{"java_thread", "postFromThread"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

#if !LINESWORD_TEST_JNI
// Built without a JDK: the bridge logs once per class and method, at information level, and
// carries on.
TEST(NoJavaVm, CallsAreIgnoredWithOneLineEach) {
    std::ostringstream lines;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
    engine::Log::Logger().sinks().push_back(sink);
    int problems = engine::Log::ProblemCount();
    // The second round must add no lines. Logging on each call would give 2 x 3 = 6 mentions of
    // the class instead of 3.
    for (int i = 0; i < 2; ++i) {
        AndroidJavaObject ads("com.example.Ads");
        EXPECT_FALSE(ads.valid());
        EXPECT_FALSE(ads.Call("ShowBanner"));
        EXPECT_FALSE(ads.Call("EventObjectPairCount", "Videos", "AddCoinsAD", 3));
    }
    // The sink writes into the local stream, so it must leave the logger before this function
    // returns. It was added last, so pop_back removes the right one; the checks above are EXPECTs,
    // which do not return early.
    engine::Log::Logger().sinks().pop_back();
    EXPECT_EQ(engine::Log::ProblemCount(), problems);  // information lines, not problems
    std::string text = lines.str();
    size_t count = 0;
    // Counts mentions of the class name and not lines, so the logger's own prefix or line format
    // does not matter.
    for (size_t at = text.find("com.example.Ads"); at != std::string::npos;
         at = text.find("com.example.Ads", at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << text;  // the constructor and each of the two methods, once
}
#endif

}  // namespace
