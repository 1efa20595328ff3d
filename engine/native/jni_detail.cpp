/*
 * Turns pending Java exceptions into log lines and converts strings between UTF-8 and Java's
 * UTF-16. Both directions go through a u16string rather than JNI's own UTF functions, which use a
 * modified UTF-8.
 */
#if LINESWORD_HAVE_JNI
#include "engine/native/jni_detail.h"

#include "engine/core/log.h"
#include "engine/core/utf16.h"

namespace engine::jni_detail {

bool CatchException(JNIEnv* env, const std::string& where) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionDescribe();  // the Java stack trace, on stderr
    // Has to precede the calls below, since JNI forbids most calls while an exception is pending.
    env->ExceptionClear();
    std::string what = "unknown";
    if (thrown) {
        jclass cls = env->GetObjectClass(thrown);
        jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString may throw as well; the text then stays "unknown".
            if (!env->ExceptionCheck()) what = ToUtf8(env, text);
            env->DeleteLocalRef(text);
        }
        // Drops whatever the lookup or toString raised, so the caller gets the environment back
        // with no exception pending.
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(thrown);
    }
    Log::Warn("native: {} failed: {}", where, what);
    return true;
}

std::string ToUtf8(JNIEnv* env, jstring s) {
    if (!s) return {};
    // Counts UTF-16 units, not characters: one outside the basic plane counts as 2.
    jsize n = env->GetStringLength(s);
    std::u16string units(size_t(n), u'\0');
    env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
    return Utf16ToUtf8(units);
}

jstring ToJava(JNIEnv* env, const std::string& utf8) {
    std::u16string units = Utf8ToUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

}  // namespace engine::jni_detail
#endif
