/*
 * Checks how the bridge spells a JNI method signature from the arguments and result type of a
 * call, and how it spells a class name for JNI. The signature cases are table rows of arguments,
 * expected text and an optional result type. Nothing here starts a Java VM, as both functions only
 * turn values into text.
 */
#include <gtest/gtest.h>

#include "engine/native/java_arg.h"

namespace {

using engine::JavaArg;

struct SigCase {
    const char* name;
    std::vector<JavaArg> args;
    std::string signature;
    // Last and defaulted, so rows that leave it out expect V after the closing parenthesis.
    engine::JavaType result = engine::JavaType::Void;
};
void PrintTo(const SigCase& c, std::ostream* os) {
    *os << c.name;
}

class JniSignatureOf : public ::testing::TestWithParam<SigCase> {};

TEST_P(JniSignatureOf, FollowsArgumentTypes) {
    EXPECT_EQ(engine::JniSignature(GetParam().args, GetParam().result), GetParam().signature);
}

// Types follow each other without separators: two strings and an int give Ljava/lang/String; twice
// and then I. The literal case matters because C++ converts a const char* to bool more readily
// than to std::string, which would give (Z)V.
INSTANTIATE_TEST_SUITE_P(
    Cases, JniSignatureOf,
    ::testing::Values(SigCase{"none", {}, "()V"}, SigCase{"int", {JavaArg(3)}, "(I)V"},
                      SigCase{"bool", {JavaArg(true)}, "(Z)V"},
                      SigCase{"float", {JavaArg(0.5f)}, "(F)V"},
                      SigCase{"string_literal", {JavaArg("3")}, "(Ljava/lang/String;)V"},
                      SigCase{"std_string", {JavaArg(std::string("id"))}, "(Ljava/lang/String;)V"},
                      SigCase{"mixed",
                              {JavaArg("Videos"), JavaArg("AddCoinsAD"), JavaArg(7)},
                              "(Ljava/lang/String;Ljava/lang/String;I)V"},
                      SigCase{"int_result", {JavaArg(3)}, "(I)I", engine::JavaType::Int},
                      SigCase{"bool_result", {}, "()Z", engine::JavaType::Bool},
                      SigCase{"float_result", {JavaArg(0.5f)}, "(F)F", engine::JavaType::Float},
                      SigCase{"string_result",
                              {JavaArg("a"), JavaArg(true)},
                              "(Ljava/lang/String;Z)Ljava/lang/String;",
                              engine::JavaType::String}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JniClassName, DotsAndSlashesGiveTheSameName) {
    EXPECT_EQ(engine::JniClassName("com.example.Ads"), "com/example/Ads");
    EXPECT_EQ(engine::JniClassName("com/example/Ads"), "com/example/Ads");
}

}  // namespace
