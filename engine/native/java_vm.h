#pragma once
// The process's Java VM, for the native bridge. On the desktop it is started on first use
// (when the build found a JDK) with the class path given here, or $CLASSPATH, after this
// layer's own classes; an Android host hands over its VM with Adopt instead. The VM is never
// destroyed: HotSpot cannot be started twice in one process.
//
// Without a VM every bridge call is logged once per class and method and ignored.
#include <atomic>
#include <mutex>
#include <set>
#include <string>

// JNI's own types, declared so that this header builds without a JDK.
struct JNIEnv_;
struct JavaVM_;

namespace engine {

class JavaVm {
  public:
    static JavaVm& Instance();

    // Where the VM looks for classes (entries split by ':'). Takes effect only before the
    // VM starts; later it is logged and refused (false), unless it is the path in use.
    bool SetClassPath(std::string classPath);
    const std::string& classPath() const { return classPath_; }

    // Starts the VM when needed; false when there is none to be had (logged once).
    bool Available();
    bool started() const { return vm_ != nullptr; }
    // The calling thread's JNI environment, attaching the thread when it is not yet attached
    // (it is detached again when the thread ends). Null without a VM.
    JNIEnv_* Env();
    // For hosts that own a VM already (Android's JNI_OnLoad): use it instead of starting one.
    void Adopt(JavaVM_* vm);

    // True the first time `key` is reported, so repeated failures give one log line each.
    bool FirstReport(const std::string& key);
    // With no VM to be had: one information line per ignored call site ("new X", "X.m(I)V").
    void ReportIgnored(const std::string& what);

  private:
    JavaVm();
    bool StartLocked();

    std::mutex mu_;
    std::atomic<JavaVM_*> vm_{nullptr};  // set once; read by any thread
    bool startFailed_ = false;
    bool classPathSet_ = false;
    std::string classPath_;
    std::set<std::string> reported_;
};

}  // namespace engine
