#pragma once
// One argument of a Java call: int (JNI `I`, 32 bits), bool (`Z`), float (`F`) or UTF-8 text
// (`Ljava/lang/String;`). Method signatures are built from the argument types, so the kind of
// each argument must be exact: 3 is an int, 3.0f a float, "3" a string.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class JavaArg {
  public:
    using Value = std::variant<int32_t, bool, float, std::string>;

    JavaArg(int32_t v) : value_(v) {}
    JavaArg(bool v) : value_(v) {}
    JavaArg(float v) : value_(v) {}
    JavaArg(std::string v) : value_(std::move(v)) {}
    JavaArg(std::string_view v) : value_(std::string(v)) {}
    JavaArg(const char* v) : value_(std::string(v ? v : "")) {}

    const Value& value() const { return value_; }
    // The JNI type code: "I", "Z", "F" or "Ljava/lang/String;".
    std::string_view typeCode() const;

  private:
    Value value_;
};

// "(IZFLjava/lang/String;)V" for the argument types and a void result.
std::string JniSignature(const std::vector<JavaArg>& args);

// "com.example.Ads" and "com/example/Ads" both give "com/example/Ads".
std::string JniClassName(std::string_view className);

}  // namespace engine
