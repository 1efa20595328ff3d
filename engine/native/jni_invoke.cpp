/*
 * Carries out one Java method call from start to end. Invoke opens a local frame, finds the method
 * by name and signature, has ToJValues convert the arguments and CallTyped make the call, then
 * checks for an exception before trusting the value. A null target means a static method
 * throughout. The result is a plain C++ value, so nothing in it depends on the frame that is
 * closed at the end.
 */
#if LINESWORD_HAVE_JNI
// The one place that turns JavaArgs into a JNI call and its result back into a value.
#include "engine/core/log.h"
#include "engine/native/jni_detail.h"

namespace engine::jni_detail {

void ToJValues(JNIEnv* env, const std::vector<JavaArg>& args, std::vector<jvalue>& out) {
    out.resize(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const auto& v = args[i].value();
        // A variant holds one alternative, so just one of these four tests matches and sets the
        // union member that the signature promises to Java.
        if (auto* n = std::get_if<int32_t>(&v)) out[i].i = jint(*n);
        if (auto* b = std::get_if<bool>(&v)) out[i].z = *b ? JNI_TRUE : JNI_FALSE;
        if (auto* f = std::get_if<float>(&v)) out[i].f = jfloat(*f);
        if (auto* s = std::get_if<std::string>(&v)) out[i].l = ToJava(env, *s);
    }
}

namespace {

// The call itself, by result kind; the value is meaningless when an exception is pending.
JavaArg::Value CallTyped(JNIEnv* env, jclass cls, jobject target, jmethodID id, JavaType result,
                         const jvalue* a, bool& isNull) {
    isNull = false;
    switch (result) {
        case JavaType::Void:
            target ? env->CallVoidMethodA(target, id, a) : env->CallStaticVoidMethodA(cls, id, a);
            // A placeholder: for a void call only the presence of a value counts, as it tells the
            // caller that the call went through.
            return int32_t(0);
        case JavaType::Int:
            return int32_t(target ? env->CallIntMethodA(target, id, a)
                                  : env->CallStaticIntMethodA(cls, id, a));
        case JavaType::Bool:
            return (target ? env->CallBooleanMethodA(target, id, a)
                           : env->CallStaticBooleanMethodA(cls, id, a)) == JNI_TRUE;
        case JavaType::Float:
            return float(target ? env->CallFloatMethodA(target, id, a)
                                : env->CallStaticFloatMethodA(cls, id, a));
        case JavaType::String: {
            auto s = static_cast<jstring>(target ? env->CallObjectMethodA(target, id, a)
                                                 : env->CallStaticObjectMethodA(cls, id, a));
            // Recorded apart from the value because ToUtf8 turns null into an empty string, which
            // Java may also return as a genuine result.
            isNull = s == nullptr;
            // Reading the string is not allowed while an exception is pending, so that case gives
            // an empty text for Invoke to discard.
            return env->ExceptionCheck() ? std::string() : ToUtf8(env, s);
        }
    }
    return int32_t(0);
}

}  // namespace

JavaResult Invoke(JNIEnv* env, jclass cls, jobject target, std::string_view method,
                  const std::vector<JavaArg>& args, JavaType result, const std::string& where) {
    // Room for one string reference per argument plus 8 for the result and exception handling; 2
    // arguments ask for 10. The frame keeps references from piling up on threads that stay
    // attached.
    if (env->PushLocalFrame(jint(args.size()) + 8) != JNI_OK) {
        CatchException(env, where);
        return std::nullopt;
    }
    // JNI needs a terminated C string, which a string_view does not guarantee.
    std::string name(method);
    std::string sig = JniSignature(args, result);
    jmethodID id = target ? env->GetMethodID(cls, name.c_str(), sig.c_str())
                          : env->GetStaticMethodID(cls, name.c_str(), sig.c_str());
    JavaResult out;
    if (!id) {
        // A failed method lookup leaves a NoSuchMethodError pending, which would upset the next
        // JNI call.
        env->ExceptionClear();
        Log::Warn("native: no {}method {}", target ? "" : "static ", where);
    } else {
        std::vector<jvalue> values;
        ToJValues(env, args, values);
        bool isNull = false;
        JavaArg::Value v = CallTyped(env, cls, target, id, result, values.data(), isNull);
        // Tested before isNull, because a String method that throws also yields null and would be
        // logged as the wrong failure.
        if (CatchException(env, where)) {
            // logged there
        } else if (isNull) {
            Log::Warn("native: {} returned null", where);
        } else {
            out = std::move(v);
        }
    }
    // Both the failed and the successful path come through here, so the push above is always
    // matched.
    env->PopLocalFrame(nullptr);
    return out;
}

}  // namespace engine::jni_detail
#endif
