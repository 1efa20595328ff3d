/*
 * Binds the native function behind the Java class linesword/NativeMessages: it converts three Java
 * strings to UTF-8 and queues them with Post, so the calling Java thread does not run script code
 * itself.
 */
#if LINESWORD_HAVE_JNI
// The Java side's way into NativeMessages: linesword.NativeMessages.send(object, method, text).
#include "engine/core/log.h"
#include "engine/native/jni_detail.h"
#include "engine/native/native_messages.h"

namespace engine::jni_detail {
namespace {

// The jclass parameter fits a static Java method; an instance method would pass a jobject here.
void JNICALL SendFromJava(JNIEnv* env, jclass, jstring object, jstring method, jstring text) {
    NativeMessages::Post(ToUtf8(env, object), ToUtf8(env, method), ToUtf8(env, text));
}

}  // namespace

void RegisterNativeMessages(JNIEnv* env) {
    jclass cls = env->FindClass("linesword/NativeMessages");
    if (!cls) {
        // A failed FindClass leaves a Java exception pending, which must be cleared before further
        // JNI calls.
        env->ExceptionClear();
        Log::Debug("native: linesword.NativeMessages not on the class path; Java cannot post");
        return;
    }
    static char name[] = "send";
    static char sig[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    JNINativeMethod method{name, sig, reinterpret_cast<void*>(&SendFromJava)};
    if (env->RegisterNatives(cls, &method, 1) != JNI_OK)
        CatchException(env, "linesword.NativeMessages.send registration");
    env->DeleteLocalRef(cls);
}

}  // namespace engine::jni_detail
#endif
