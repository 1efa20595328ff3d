#pragma once
// One argument of a Java call: int (JNI `I`, 32 bits), bool (`Z`), float (`F`) or UTF-8 text
// (`Ljava/lang/String;`). Method signatures are built from the argument types, so the kind of
// each argument must be exact: 3 is an int, 3.0f a float, "3" a string. Results take the same
// four kinds, or none (void).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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

// The result kind of a call, in the order of JavaArg::Value after Void.
enum class JavaType { Void, Int, Bool, Float, String };

// The JavaType of a C++ result type: void, int32_t, bool, float or std::string.
template <class R>
constexpr JavaType JavaTypeOf() {
    if constexpr (std::is_void_v<R>) {
        return JavaType::Void;
    } else if constexpr (std::is_same_v<R, int32_t>) {
        return JavaType::Int;
    } else if constexpr (std::is_same_v<R, bool>) {
        return JavaType::Bool;
    } else if constexpr (std::is_same_v<R, float>) {
        return JavaType::Float;
    } else {
        static_assert(std::is_same_v<R, std::string>,
                      "Java call results are void, int32_t, bool, float or std::string");
        return JavaType::String;
    }
}

// "V", "I", "Z", "F" or "Ljava/lang/String;".
std::string_view JniTypeCode(JavaType t);

// "(IZFLjava/lang/String;)V" for the argument types and the result kind (void by default).
std::string JniSignature(const std::vector<JavaArg>& args, JavaType result = JavaType::Void);

// What a call gave back: empty when it could not be made or threw; for a void call any value.
using JavaResult = std::optional<JavaArg::Value>;

namespace java_detail {
// The typed face of a JavaResult: bool (the call went through) for void, else the value.
template <class R>
auto Unwrap(JavaResult r) {
    if constexpr (std::is_void_v<R>) {
        return r.has_value();
    } else {
        if (!r) return std::optional<R>();
        return std::optional<R>(std::get<R>(std::move(*r)));
    }
}
}  // namespace java_detail

// "com.example.Ads" and "com/example/Ads" both give "com/example/Ads".
std::string JniClassName(std::string_view className);

}  // namespace engine
