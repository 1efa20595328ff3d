#pragma once
// The browser's GL: WebGL 2 through emscripten's GLES 3 bindings, which need no loader. The
// render layer includes the loader's header on every platform; here it names the GLES 3 API.
#include <GLES3/gl3.h>
// (after gl3.h, whose types it uses)
#include <GLES3/gl2ext.h>

// WebGL is always the embedded profile.
inline bool epoxy_is_desktop_gl() {
    return false;
}

// Desktop-only names the render layer refers to behind a desktop-GL check.
#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D
#endif
inline void glClearDepth(double depth) {
    glClearDepthf(float(depth));
}
