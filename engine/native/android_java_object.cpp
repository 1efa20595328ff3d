/*
 * Makes a Java object through the constructor that matches the argument types, then calls its
 * instance methods by name. Construction runs inside a JNI local frame and keeps two global
 * references, one to the object and one to its class; calls pass both to jni_detail::Invoke, which
 * looks the method up in the class and runs it on the object. Any failure on the way leaves
 * object_ null, and later calls then return nullopt. Built without JNI, construction and calls are
 * only reported.
 */
#include "engine/native/android_java_object.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/native/java_vm.h"

#if LINESWORD_HAVE_JNI
#include "engine/native/jni_detail.h"
#endif

namespace engine {

AndroidJavaObject::~AndroidJavaObject() {
    Release();
}

// Nulling both source pointers leaves the moved-from object empty, so its destructor deletes
// nothing and each global reference keeps one owner.
AndroidJavaObject::AndroidJavaObject(AndroidJavaObject&& o) noexcept
    : className_(std::move(o.className_)),
      object_(std::exchange(o.object_, nullptr)),
      class_(std::exchange(o.class_, nullptr)) {}

AndroidJavaObject& AndroidJavaObject::operator=(AndroidJavaObject&& o) noexcept {
    if (this != &o) {
        // The references held so far must go before they are overwritten, or nothing could delete
        // them.
        Release();
        className_ = std::move(o.className_);
        object_ = std::exchange(o.object_, nullptr);
        class_ = std::exchange(o.class_, nullptr);
    }
    return *this;
}

#if LINESWORD_HAVE_JNI

AndroidJavaObject::AndroidJavaObject(Make, std::string_view className,
                                     const std::vector<JavaArg>& args)
    : className_(className) {
    JavaVm& vm = JavaVm::Instance();
    JNIEnv* env = vm.Env();
    if (!env) {
        JavaVm::Instance().ReportIgnored("new " + className_);
        return;
    }
    std::string sig = JniSignature(args);
    std::string where = "new " + className_ + sig;
    // Reserves room for one local reference per argument, since strings need one, plus 8 for the
    // class, the object and the like: 3 arguments ask for 11. From here on each exit must pop the
    // frame.
    if (env->PushLocalFrame(jint(args.size()) + 8) != JNI_OK) {
        jni_detail::CatchException(env, where);
        return;
    }
    jclass cls = env->FindClass(JniClassName(className).c_str());
    if (!cls) {
        env->ExceptionClear();
        Log::Warn("native: class '{}' not found", className_);
        env->PopLocalFrame(nullptr);
        return;
    }
    // Java constructors are looked up as "<init>" with a void result, which is the default of
    // JniSignature: an int and a string give "(ILjava/lang/String;)V". The types must match
    // exactly, as JNI does no overload conversion.
    jmethodID ctor = env->GetMethodID(cls, "<init>", sig.c_str());
    if (!ctor) {
        env->ExceptionClear();
        Log::Warn("native: no constructor {} on '{}'", sig, className_);
        env->PopLocalFrame(nullptr);
        return;
    }
    std::vector<jvalue> values;
    jni_detail::ToJValues(env, args, values);
    jobject obj = env->NewObjectA(cls, ctor, values.data());
    // CatchException comes first so that it runs even when obj is null; a throwing constructor
    // would otherwise leave its exception pending.
    if (!jni_detail::CatchException(env, where) && obj) {
        // Must happen before the frame is popped, which frees the local references obj and cls.
        object_ = env->NewGlobalRef(obj);
        class_ = env->NewGlobalRef(cls);
    }
    env->PopLocalFrame(nullptr);
}

JavaResult AndroidJavaObject::CallArgs(std::string_view method, const std::vector<JavaArg>& args,
                                       JavaType result) {
    JavaVm& vm = JavaVm::Instance();
    std::string where = className_ + "." + std::string(method) + JniSignature(args, result);
    // An empty object returns here before Env() is reached, so calling it does not start a VM.
    if (!object_) {
        if (!vm.started()) {
            JavaVm::Instance().ReportIgnored(where);
        } else {
            Log::Warn("native: {} called on an object that was not made", where);
        }
        return std::nullopt;
    }
    JNIEnv* env = vm.Env();
    if (!env) return std::nullopt;
    return jni_detail::Invoke(env, static_cast<jclass>(class_), static_cast<jobject>(object_),
                              method, args, result, where);
}

void AndroidJavaObject::Release() {
    if (!object_ && !class_) return;
    JavaVm& vm = JavaVm::Instance();
    // Asks started() first because Env() would otherwise start a VM just to clean up.
    if (JNIEnv* env = vm.started() ? vm.Env() : nullptr) {
        if (object_) env->DeleteGlobalRef(static_cast<jobject>(object_));
        if (class_) env->DeleteGlobalRef(static_cast<jobject>(class_));
    }
    object_ = class_ = nullptr;
}

#else

AndroidJavaObject::AndroidJavaObject(Make, std::string_view className,
                                     const std::vector<JavaArg>& args)
    : className_(className) {
    JavaVm::Instance().ReportIgnored("new " + className_ + JniSignature(args));
}

JavaResult AndroidJavaObject::CallArgs(std::string_view method, const std::vector<JavaArg>& args,
                                       JavaType result) {
    JavaVm::Instance().ReportIgnored(className_ + "." + std::string(method) +
                                     JniSignature(args, result));
    return std::nullopt;
}

void AndroidJavaObject::Release() {}

#endif

}  // namespace engine
