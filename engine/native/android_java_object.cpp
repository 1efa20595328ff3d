#include "engine/native/android_java_object.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/native/java_vm.h"

#if LINESWORD_HAVE_JNI
#include "engine/native/jni_detail.h"
#endif

namespace engine {
namespace {

void ReportNoVm(const std::string& what) {
    if (JavaVm::Instance().FirstReport("novm:" + what))
        Log::Info("native: no Java VM; ignoring {}", what);
}

#if LINESWORD_HAVE_JNI
// Fills `out` with the call's arguments; strings become local references of the current
// frame.
void ToJValues(JNIEnv* env, const std::vector<JavaArg>& args, std::vector<jvalue>& out) {
    out.resize(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const auto& v = args[i].value();
        if (auto* n = std::get_if<int32_t>(&v)) out[i].i = jint(*n);
        if (auto* b = std::get_if<bool>(&v)) out[i].z = *b ? JNI_TRUE : JNI_FALSE;
        if (auto* f = std::get_if<float>(&v)) out[i].f = jfloat(*f);
        if (auto* s = std::get_if<std::string>(&v)) out[i].l = jni_detail::ToJava(env, *s);
    }
}
#endif

}  // namespace

AndroidJavaObject::~AndroidJavaObject() {
    Release();
}

AndroidJavaObject::AndroidJavaObject(AndroidJavaObject&& o) noexcept
    : className_(std::move(o.className_)),
      object_(std::exchange(o.object_, nullptr)),
      class_(std::exchange(o.class_, nullptr)) {}

AndroidJavaObject& AndroidJavaObject::operator=(AndroidJavaObject&& o) noexcept {
    if (this != &o) {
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
        ReportNoVm("new " + className_);
        return;
    }
    std::string sig = JniSignature(args);
    std::string where = "new " + className_ + sig;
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
    jmethodID ctor = env->GetMethodID(cls, "<init>", sig.c_str());
    if (!ctor) {
        env->ExceptionClear();
        Log::Warn("native: no constructor {} on '{}'", sig, className_);
        env->PopLocalFrame(nullptr);
        return;
    }
    std::vector<jvalue> values;
    ToJValues(env, args, values);
    jobject obj = env->NewObjectA(cls, ctor, values.data());
    if (!jni_detail::CatchException(env, where) && obj) {
        object_ = env->NewGlobalRef(obj);
        class_ = env->NewGlobalRef(cls);
    }
    env->PopLocalFrame(nullptr);
}

bool AndroidJavaObject::CallArgs(std::string_view method, const std::vector<JavaArg>& args) {
    JavaVm& vm = JavaVm::Instance();
    std::string sig = JniSignature(args);
    std::string where = className_ + "." + std::string(method) + sig;
    if (!object_) {
        if (!vm.started()) {
            ReportNoVm(where);
        } else {
            Log::Warn("native: {} called on an object that was not made", where);
        }
        return false;
    }
    JNIEnv* env = vm.Env();
    if (!env) return false;
    if (env->PushLocalFrame(jint(args.size()) + 8) != JNI_OK) {
        jni_detail::CatchException(env, where);
        return false;
    }
    auto cls = static_cast<jclass>(class_);
    jmethodID id = env->GetMethodID(cls, std::string(method).c_str(), sig.c_str());
    bool ok = false;
    if (!id) {
        env->ExceptionClear();
        Log::Warn("native: no method {}", where);
    } else {
        std::vector<jvalue> values;
        ToJValues(env, args, values);
        env->CallVoidMethodA(static_cast<jobject>(object_), id, values.data());
        ok = !jni_detail::CatchException(env, where);
    }
    env->PopLocalFrame(nullptr);
    return ok;
}

void AndroidJavaObject::Release() {
    if (!object_ && !class_) return;
    JavaVm& vm = JavaVm::Instance();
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
    ReportNoVm("new " + className_ + JniSignature(args));
}

bool AndroidJavaObject::CallArgs(std::string_view method, const std::vector<JavaArg>& args) {
    ReportNoVm(className_ + "." + std::string(method) + JniSignature(args));
    return false;
}

void AndroidJavaObject::Release() {}

#endif

}  // namespace engine
