// The software GL driver keeps a few allocations per context for the life of the process. So
// that the sanitizer build's leak check does not fail the screenshot test for them, the driver
// libraries are loaded for good (their names survive to the exit report) and leaks made inside
// them, and only there, are suppressed.
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libEGL.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libglapi.so\n"
           "leak:swrast_dri.so\n"
           "leak:kms_swrast_dri.so\n"
           "leak:libLLVM\n";
}

namespace {

struct KeepDriversLoaded {
    KeepDriversLoaded() {
        const char* libs[] = {"libEGL.so.1", "libEGL_mesa.so.0", "libglapi.so.0",
                              "libGLdispatch.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
        for (const char* l : libs) dlopen(l, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    }
} keep;

}  // namespace
