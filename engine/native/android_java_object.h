#pragma once
// A Java object made by class name, whose instance methods are called by name. The
// signature of each call comes from its argument types and the asked result (see JavaArg).
//
//   AndroidJavaObject ads("com.example.Ads");
//   ads.Call("ShowBanner");                                      // bool: it went through
//   analytics.Call("EventObjectPairCount", "Videos", "AddCoinsAD", 3);
//   std::optional<int32_t> n = ads.Call<int32_t>("pending");     // ()I; empty on failure
//
// Failures are values: a missing class or method or a Java exception is logged with class
// and method (no VM at all: once per class and method), and the object stays empty or the
// call returns false.
// The object owns a global reference, released when it is destroyed; it can be moved, not
// copied. Any thread may use it; threads are attached to the VM as needed.
#include <string>
#include <string_view>
#include <vector>

#include "engine/native/java_arg.h"

namespace engine {

class AndroidJavaObject {
  public:
    AndroidJavaObject() = default;  // empty: calls on it fail
    template <class... A>
    explicit AndroidJavaObject(std::string_view className, A&&... args)
        : AndroidJavaObject(Make{}, className, {JavaArg(std::forward<A>(args))...}) {}
    ~AndroidJavaObject();
    AndroidJavaObject(AndroidJavaObject&& o) noexcept;
    AndroidJavaObject& operator=(AndroidJavaObject&& o) noexcept;
    AndroidJavaObject(const AndroidJavaObject&) = delete;
    AndroidJavaObject& operator=(const AndroidJavaObject&) = delete;

    // True when the Java object was made.
    bool valid() const { return object_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::string& className() const { return className_; }

    // Calls the instance method `method`. With no result type (void): true when it went
    // through, false when it could not be called or threw. With R (int32_t, bool, float or
    // std::string): the result, or empty on the same failures (and for a null string).
    template <class R = void, class... A>
    auto Call(std::string_view method, A&&... args) {
        return java_detail::Unwrap<R>(CallArgs(
            method, std::vector<JavaArg>{JavaArg(std::forward<A>(args))...}, JavaTypeOf<R>()));
    }
    bool CallArgs(std::string_view method, const std::vector<JavaArg>& args) {
        return CallArgs(method, args, JavaType::Void).has_value();
    }
    JavaResult CallArgs(std::string_view method, const std::vector<JavaArg>& args, JavaType result);

    // The global reference (a jobject), for code that talks JNI itself. Owned by this object.
    void* raw() const { return object_; }

  private:
    struct Make {};
    AndroidJavaObject(Make, std::string_view className, const std::vector<JavaArg>& args);
    void Release();

    std::string className_;
    void* object_ = nullptr;  // global jobject
    void* class_ = nullptr;   // global jclass
};

}  // namespace engine
