#pragma once
// A hidden window with a real GL context for the GL tests of every suite: SDL's offscreen EGL
// driver unless the test script names another (LINESWORD_TEST_VIDEO), falling back to the
// display when offscreen EGL is missing. Null when no context can be had; callers skip with
// SkipReason().
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/window.h"
#include "tests/support/gl_driver_leaks.h"

namespace test {

struct TestWindowDesc {
    int width = 64, height = 64, msaa = 0;
    bool gles = false;
};

inline std::unique_ptr<engine::Window> OpenTestWindow(const TestWindowDesc& t) {
    PinGlDrivers();
    bool ours = false;
    if (const char* v = std::getenv("LINESWORD_TEST_VIDEO"); v && *v) {
        setenv("SDL_VIDEODRIVER", v, 1);
    } else if (!std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ours = true;
    }
    engine::WindowDesc d;
    d.width = t.width;
    d.height = t.height;
    d.hidden = true;
    d.vsync = false;
    d.msaaSamples = t.msaa;
    d.gles = t.gles;
    d.highDpi = false;
    auto window = engine::Window::Open(d);
    if (!window && ours && std::getenv("DISPLAY")) {
        // No EGL offscreen here: try the display (an X server or xvfb-run).
        unsetenv("SDL_VIDEODRIVER");
        window = engine::Window::Open(d);
    }
    return window;
}

inline std::string SkipReason() {
    const char* v = std::getenv("SDL_VIDEODRIVER");
    return std::string("no GL context (SDL_VIDEODRIVER=") + (v ? v : "") + "); GL test skipped";
}

}  // namespace test
