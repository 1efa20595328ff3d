#include "engine/native/java_vm.h"

#include <cstdlib>
#include <vector>

#include "engine/core/log.h"

#if LINESWORD_HAVE_JNI
#include "engine/native/jni_detail.h"
#endif

namespace engine {

JavaVm& JavaVm::Instance() {
    // Never destroyed: objects released during exit may still need the VM.
    static JavaVm* vm = new JavaVm;
    return *vm;
}

JavaVm::JavaVm() = default;

bool JavaVm::SetClassPath(std::string classPath) {
    std::lock_guard lock(mu_);
    if (vm_ || startFailed_) {
        if (classPathSet_ && classPath == classPath_) return true;
        Log::Warn("native: class path '{}' set after the Java VM started; ignored", classPath);
        return false;
    }
    classPath_ = std::move(classPath);
    classPathSet_ = true;
    return true;
}

bool JavaVm::FirstReport(const std::string& key) {
    std::lock_guard lock(mu_);
    return reported_.insert(key).second;
}

void JavaVm::ReportIgnored(const std::string& what) {
    if (FirstReport("novm:" + what)) Log::Info("native: no Java VM; ignoring {}", what);
}

bool JavaVm::Available() {
    std::lock_guard lock(mu_);
    if (vm_) return true;
    if (startFailed_) return false;
    if (StartLocked()) return true;
    startFailed_ = true;
    return false;
}

#if LINESWORD_HAVE_JNI

bool JavaVm::StartLocked() {
    if (!classPathSet_) {
        const char* env = std::getenv("CLASSPATH");
        classPath_ = env ? env : "";
    }
    // This layer's own classes come first so Java code can always post messages back.
    std::string path = LINESWORD_NATIVE_CLASSES;
    if (!classPath_.empty()) path += ":" + classPath_;
    std::vector<std::string> options = {
        "-Djava.class.path=" + path,
        // The host keeps its signals (Ctrl+C, termination); the VM installs only what it needs.
        "-Xrs",
        "-Xmx256m",
        // No /tmp/hsperfdata files: the VM is never shut down, so they would stay behind.
        "-XX:-UsePerfData",
    };
    std::vector<JavaVMOption> jopts(options.size());
    for (size_t i = 0; i < options.size(); ++i) jopts[i].optionString = options[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(jopts.size());
    args.options = jopts.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        Log::Warn("native: the Java VM did not start (code {}); Java calls are ignored", rc);
        return false;
    }
    vm_ = vm;
    Log::Info("native: Java VM started, class path '{}'", path);
    jni_detail::RegisterNativeMessages(env);
    return true;
}

JNIEnv* JavaVm::Env() {
    if (!vm_.load() && !Available()) return nullptr;
    JavaVM* vm = vm_.load();
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED ||
        vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        if (FirstReport("attach")) Log::Warn("native: cannot attach a thread to the Java VM");
        return nullptr;
    }
    // Threads we attached are detached when they end, so the VM does not wait for them.
    struct Detach {
        JavaVM* vm = nullptr;
        ~Detach() {
            if (vm) vm->DetachCurrentThread();
        }
    };
    thread_local Detach detach;
    detach.vm = vm;
    return env;
}

void JavaVm::Adopt(JavaVM* vm) {
    {
        std::lock_guard lock(mu_);
        if (vm_ || !vm) return;
        vm_ = vm;
        startFailed_ = false;
    }
    if (JNIEnv* env = Env()) jni_detail::RegisterNativeMessages(env);
}

#else

bool JavaVm::StartLocked() {
    Log::Info("native: built without a JDK; Java calls are ignored");
    return false;
}

JNIEnv_* JavaVm::Env() {
    Available();  // its one log line
    return nullptr;
}

void JavaVm::Adopt(JavaVM_*) {}

#endif

}  // namespace engine
