/*
 * Looks up a Java class by name and calls its static methods, with the class kept as a JNI global
 * reference in class_. The constructor does the lookup once; each call then builds a signature
 * from its arguments and hands over to jni_detail::Invoke with a null target, which selects a
 * static method. A null class_ marks an empty wrapper, whose calls return nullopt. Built without
 * JNI, the same members only report what they ignore.
 */
#include "engine/native/android_java_class.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/native/java_vm.h"

#if LINESWORD_HAVE_JNI
#include "engine/native/jni_detail.h"
#endif

namespace engine {

AndroidJavaClass::~AndroidJavaClass() {
    Release();
}

AndroidJavaClass::AndroidJavaClass(AndroidJavaClass&& o) noexcept
    : className_(std::move(o.className_)), class_(std::exchange(o.class_, nullptr)) {}

AndroidJavaClass& AndroidJavaClass::operator=(AndroidJavaClass&& o) noexcept {
    // Without this test a self-move would release the reference it is meant to keep.
    if (this != &o) {
        Release();
        className_ = std::move(o.className_);
        class_ = std::exchange(o.class_, nullptr);
    }
    return *this;
}

#if LINESWORD_HAVE_JNI

AndroidJavaClass::AndroidJavaClass(std::string_view className) : className_(className) {
    JNIEnv* env = JavaVm::Instance().Env();
    if (!env) {
        JavaVm::Instance().ReportIgnored("class " + className_);
        return;
    }
    // FindClass wants slashes, so "linesword.Vibration" is looked up as "linesword/Vibration".
    jclass cls = env->FindClass(JniClassName(className).c_str());
    if (!cls) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        env->ExceptionClear();
        Log::Warn("native: class '{}' not found", className_);
        return;
    }
    // The local reference is valid only on this thread; the global one can be used from others and
    // later.
    class_ = env->NewGlobalRef(cls);
    env->DeleteLocalRef(cls);
}

JavaResult AndroidJavaClass::CallStaticArgs(std::string_view method,
                                            const std::vector<JavaArg>& args, JavaType result) {
    JavaVm& vm = JavaVm::Instance();
    // For example "linesword.Vibration.vibrate(II)Z", which is also the key for reporting an
    // ignored call once.
    std::string where = className_ + "." + std::string(method) + JniSignature(args, result);
    // Tested before Env(), so a call on an empty wrapper does not start a VM.
    if (!class_) {
        if (!vm.started()) {
            vm.ReportIgnored(where);
        } else {
            Log::Warn("native: {} called on a class that was not found", where);
        }
        return std::nullopt;
    }
    JNIEnv* env = vm.Env();
    if (!env) return std::nullopt;
    return jni_detail::Invoke(env, static_cast<jclass>(class_), nullptr, method, args, result,
                              where);
}

void AndroidJavaClass::Release() {
    if (!class_) return;
    JavaVm& vm = JavaVm::Instance();
    // Env() starts a VM when none is running, so started() is asked first: cleanup must not launch
    // one.
    if (JNIEnv* env = vm.started() ? vm.Env() : nullptr)
        env->DeleteGlobalRef(static_cast<jobject>(class_));
    class_ = nullptr;
}

#else

AndroidJavaClass::AndroidJavaClass(std::string_view className) : className_(className) {
    JavaVm::Instance().ReportIgnored("class " + className_);
}

JavaResult AndroidJavaClass::CallStaticArgs(std::string_view method,
                                            const std::vector<JavaArg>& args, JavaType result) {
    JavaVm::Instance().ReportIgnored(className_ + "." + std::string(method) +
                                     JniSignature(args, result));
    return std::nullopt;
}

void AndroidJavaClass::Release() {}

#endif

}  // namespace engine
