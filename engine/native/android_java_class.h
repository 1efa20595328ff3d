#pragma once
// A Java class by name, whose static methods are called by name: for Java code that offers
// plain functions (a platform service, a recorder in tests) rather than an object to make.
//
//   AndroidJavaClass vibration("linesword.Vibration");
//   std::optional<bool> done = vibration.CallStatic<bool>("vibrate", 120, 180);  // (II)Z
//   vibration.CallStatic("setContext");                                         // bool
//
// Signatures and failures as for AndroidJavaObject: a missing class is logged when the class
// is looked up, a missing method or a Java exception on each call; without a VM, once per
// class and method. Holds a global reference to the class; movable, not copyable; any thread.
#include <string>
#include <string_view>
#include <vector>

#include "engine/native/java_arg.h"

namespace engine {

class AndroidJavaClass {
  public:
    AndroidJavaClass() = default;  // empty: calls on it fail
    explicit AndroidJavaClass(std::string_view className);
    ~AndroidJavaClass();
    AndroidJavaClass(AndroidJavaClass&& o) noexcept;
    AndroidJavaClass& operator=(AndroidJavaClass&& o) noexcept;
    AndroidJavaClass(const AndroidJavaClass&) = delete;
    AndroidJavaClass& operator=(const AndroidJavaClass&) = delete;

    // True when the class was found.
    bool valid() const { return class_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::string& className() const { return className_; }

    // Calls the static method `method`: without R, true when it went through; with R, the
    // result or empty (see AndroidJavaObject::Call).
    template <class R = void, class... A>
    auto CallStatic(std::string_view method, A&&... args) {
        return java_detail::Unwrap<R>(CallStaticArgs(
            method, std::vector<JavaArg>{JavaArg(std::forward<A>(args))...}, JavaTypeOf<R>()));
    }
    JavaResult CallStaticArgs(std::string_view method, const std::vector<JavaArg>& args,
                              JavaType result = JavaType::Void);

    // The global reference (a jclass). Owned by this object.
    void* raw() const { return class_; }

  private:
    void Release();

    std::string className_;
    void* class_ = nullptr;  // global jclass
};

}  // namespace engine
