// Mesa's EGL and software rasteriser keep small allocations per context that they never free;
// the leak checker of the sanitizer build would fail the GL suites for them. The driver libraries
// are pinned (never unloaded) so those allocations keep their library names at exit, and
// only allocations made inside these system libraries are suppressed. Every suite that opens
// a GL context compiles this file in (see its CMakeLists.txt).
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

struct PinGlDrivers {
    PinGlDrivers() {
        const char* libs[] = {"libEGL.so.1", "libEGL_mesa.so.0", "libglapi.so.0",
                              "libGLdispatch.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
        // Missing ones (another system, another driver) are simply not pinned.
        for (const char* l : libs) dlopen(l, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    }
} pin;

}  // namespace
