#pragma once
// Shared by the bridge's JNI code; only included where the build found a JDK.
#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/native/java_arg.h"

namespace engine::jni_detail {

// Clears a pending Java exception; logs it with `where` ("class.method") and its description.
// True when there was one.
bool CatchException(JNIEnv* env, const std::string& where);
std::string ToUtf8(JNIEnv* env, jstring s);
jstring ToJava(JNIEnv* env, const std::string& utf8);
// Fills `out` with the call's arguments; strings become local references of the current frame.
void ToJValues(JNIEnv* env, const std::vector<JavaArg>& args, std::vector<jvalue>& out);
// Calls `method` with `args` and a `result` of that kind: an instance method of `target`, or
// with a null target a static method of `cls`. A missing method, a Java exception or a null
// string result is logged with `where` and gives an empty result.
JavaResult Invoke(JNIEnv* env, jclass cls, jobject target, std::string_view method,
                  const std::vector<JavaArg>& args, JavaType result, const std::string& where);
// Lets Java code post native messages: binds linesword.NativeMessages.send when that class
// is on the class path. Logs at debug level when it is not.
void RegisterNativeMessages(JNIEnv* env);

}  // namespace engine::jni_detail
