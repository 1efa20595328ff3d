// Mesa's EGL and software rasteriser keep small allocations per context that they never free;
// the leak checker of the sanitizer build would fail the GL suites for them. The driver libraries
// are pinned (never unloaded) so those allocations keep their library names at exit, and
// only allocations made inside these system libraries are suppressed. Every suite that opens
// a GL context compiles this file in (see its CMakeLists.txt).
#include "tests/support/gl_driver_leaks.h"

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

namespace test {

void PinGlDrivers() {
#if defined(__SANITIZE_ADDRESS__)
    // Only when a context is about to be opened: loading the rasteriser (and LLVM) costs a
    // sanitized process tens of milliseconds, and most test processes never draw.
    static const bool pinned = [] {
        const char* libs[] = {"libEGL.so.1", "libEGL_mesa.so.0", "libglapi.so.0",
                              "libGLdispatch.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
        // Missing ones (another system, another driver) are simply not pinned.
        for (const char* l : libs) dlopen(l, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
        return true;
    }();
    (void)pinned;
#endif
}

}  // namespace test
