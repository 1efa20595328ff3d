// Calls that give a value back, and static calls, against a real JVM
// (tests/native/java/linesword/test/Recorder.java).
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/native/android_java_class.h"
#include "engine/native/android_java_object.h"
#include "native_env.h"

namespace {

using engine::AndroidJavaClass;
using engine::AndroidJavaObject;
using engine::JavaArg;
using engine::JavaResult;
using engine::JavaType;

// JvmTest::SetUp binds recorder to this same class, so objects made here and static calls share
// one log, which SetUp has just cleared.
constexpr const char* kRecorderClass = "linesword.test.Recorder";

class JavaCalls : public test::JvmTest {};

// One call and its outcome. The result kind is part of the signature that is looked up, so asking
// for the wrong kind is a failing case of its own.
struct ResultCase {
    const char* name;
    bool isStatic;
    const char* method;
    std::vector<JavaArg> args;
    JavaType result;
    JavaResult expected;  // empty: the call fails with one log line
};
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

class JavaResults : public test::JvmTest, public ::testing::WithParamInterface<ResultCase> {};

// The methods exist only with their exact signature, result included, so a value coming back
// proves the signature and the value proves the conversion.
TEST_P(JavaResults, ComeBackAsTheAskedKind) {
    const ResultCase& c = GetParam();
    // Made for the static cases too, because two of them read its trace: after the clear, the
    // constructor leaves one entry, so log gives "new()" and count gives 1.
    AndroidJavaObject rec(kRecorderClass);
    ASSERT_TRUE(rec.valid());
    // Read after the constructor, so that only lines logged by the call under test are counted.
    int before = engine::Log::ProblemCount();
    JavaResult got = c.isStatic ? recorder.CallStaticArgs(c.method, c.args, c.result)
                                : rec.CallArgs(c.method, c.args, c.result);
    EXPECT_EQ(got, c.expected);
    // A success must add no line and a failure exactly one; an empty result with a silent log
    // would hide the error from the caller.
    EXPECT_EQ(engine::Log::ProblemCount(), before + (c.expected ? 0 : 1));
    // JNI allows hardly any calls while a Java exception is pending, so this ping fails if the
    // "failing" or "explode" case left one behind.
    EXPECT_TRUE(rec.Call("ping"));  // nothing left pending
}

// Void calls that went through give int32_t(0), not an empty result, since empty already means
// failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, JavaResults,
    ::testing::Values(
        ResultCase{"int", false, "twice", {JavaArg(21)}, JavaType::Int, int32_t(42)},
        ResultCase{"bool", false, "not", {JavaArg(false)}, JavaType::Bool, true},
        ResultCase{"float", false, "half", {JavaArg(0.5f)}, JavaType::Float, 0.25f},
        ResultCase{"string",
                   false,
                   "echo",
                   {JavaArg("\xE4\xB8\xAD\xF0\x9F\x98\x80")},
                   JavaType::String,
                   std::string("<\xE4\xB8\xAD\xF0\x9F\x98\x80>")},
        ResultCase{"void_went_through", false, "number", {JavaArg(1)}, JavaType::Void, int32_t(0)},
        ResultCase{"null_string", false, "nothing", {}, JavaType::String, std::nullopt},
        ResultCase{"exception", false, "failing", {}, JavaType::Int, std::nullopt},
        // twice(int) returns an int, not a string
        ResultCase{
            "wrong_result_kind", false, "twice", {JavaArg(1)}, JavaType::String, std::nullopt},
        ResultCase{"static_string", true, "log", {}, JavaType::String, std::string("new()")},
        ResultCase{"static_int", true, "count", {}, JavaType::Int, int32_t(1)},
        ResultCase{
            "static_void", true, "note", {JavaArg("x"), JavaArg(3)}, JavaType::Void, int32_t(0)},
        ResultCase{"static_exception", true, "explode", {}, JavaType::Void, std::nullopt},
        // ping() is an instance method: not callable as a static one
        ResultCase{"instance_method_as_static", true, "ping", {}, JavaType::Void, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JavaCalls, TypedCallsUnwrapToTheirCppTypes) {
    AndroidJavaObject rec(kRecorderClass);
    std::optional<int32_t> n = rec.Call<int32_t>("twice", 5);
    std::optional<std::string> s = rec.Call<std::string>("echo", "a");
    bool went = rec.Call("ping");
    EXPECT_EQ(n, 10);
    EXPECT_EQ(s, "<a>");
    EXPECT_TRUE(went);
    EXPECT_EQ(rec.Call<float>("twice", 5), std::nullopt);  // (I)F does not exist
    EXPECT_TRUE(recorder.CallStatic("note", "y", 7));
    // The three entries are new(), ping() and note:y,7. The twice and echo calls leave none, nor
    // does the float lookup that failed.
    EXPECT_EQ(recorder.CallStatic<int32_t>("count"), 3);
    EXPECT_EQ(RecorderLog(), "new()\nping()\nnote:y,7");
}

TEST_F(JavaCalls, MissingClassIsLoggedOnceAndItsCallsFail) {
    // Read before the constructor, because the class lookup there writes the line. The count is
    // checked before the calls below, so it doesn't settle whether they log as well.
    int before = engine::Log::ProblemCount();
    AndroidJavaClass none("linesword.test.NoSuchClass");
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(engine::Log::ProblemCount(), before + 1);
    EXPECT_FALSE(none.CallStatic("clear"));
    EXPECT_EQ(none.CallStatic<std::string>("log"), std::nullopt);
}

// The class reference must pass along a, b and c without being copied. If a moved-from object kept
// it, two destructors would release the same reference. Reading a and b after their moves is
// therefore intended.
TEST_F(JavaCalls, ClassMovesKeepOneOwner) {
    AndroidJavaClass a(kRecorderClass);
    void* ref = a.raw();
    AndroidJavaClass b(std::move(a));
    EXPECT_FALSE(a.valid());
    EXPECT_EQ(b.raw(), ref);
    AndroidJavaClass c;
    c = std::move(b);
    EXPECT_FALSE(b.valid());
    EXPECT_TRUE(c.CallStatic("note", "moved", 1));
    // No "new()" entry comes first: holding a class creates no instance of it.
    EXPECT_EQ(RecorderLog(), "note:moved,1");
}

}  // namespace
