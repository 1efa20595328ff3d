#pragma once
// Shared by the bridge's JNI code; only included where the build found a JDK.
#include <jni.h>

#include <string>

namespace engine::jni_detail {

// Clears a pending Java exception; logs it with `where` ("class.method") and its description.
// True when there was one.
bool CatchException(JNIEnv* env, const std::string& where);
std::string ToUtf8(JNIEnv* env, jstring s);
jstring ToJava(JNIEnv* env, const std::string& utf8);
// Lets Java code post native messages: binds linesword.NativeMessages.send when that class
// is on the class path. Logs at debug level when it is not.
void RegisterNativeMessages(JNIEnv* env);

}  // namespace engine::jni_detail
