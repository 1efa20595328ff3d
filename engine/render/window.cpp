#include "engine/render/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/render/screenshot.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's end of a frame: control goes back to the browser, which shows the canvas and runs
// input, sound and timers, and comes back on its next animation frame (none while the page is
// hidden, so the game pauses with it).
// clang-format off
EM_ASYNC_JS(void, linesword_wait_for_browser_frame, (), {
    await new Promise((resolve) => requestAnimationFrame(resolve));
});
// clang-format on
#endif

namespace engine {
namespace {

// SDL applies these when the window and context are created, so they must be set before both. The
// reset drops values left by an earlier attempt.
void SetContextAttributes(bool gles, int samples) {
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowDesc& desc) {
    if (desc.width < 1 || desc.height < 1 || desc.width > 16384 || desc.height > 16384) {
        Log::Error("window: size {}x{} refused", desc.width, desc.height);
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
#ifdef __EMSCRIPTEN__
    // SDL would yield inside its own swap and delay, from calls the yield cannot pass through;
    // the page yields once a frame in SwapBuffers instead.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("window: no video ({})", SDL_GetError());
        return nullptr;
    }
    w->videoInit_ = true;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    bool gles = desc.gles;
#ifdef __EMSCRIPTEN__
    // In the page the window is the canvas, sized by the page and drawn at the device's pixel
    // ratio (the points asked for only seed it), and its context is WebGL 2, that is GLES 3.0.
    flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    gles = true;
#endif
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Multisampling first; when the driver refuses it, try again without.
    for (int samples : {desc.msaaSamples, 0}) {
        if (samples < 0) continue;
        SetContextAttributes(gles, samples);
        w->window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, desc.width, desc.height, flags);
        if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            int got = 0;
            SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got);
            w->samples_ = samples > 0 ? got : 0;
            break;
        }
        Log::Warn("window: no {} context with {} samples ({})", gles ? "GLES 3.0" : "GL 3.3",
                  samples, SDL_GetError());
        if (w->window_) SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        if (samples == 0) break;
    }
    if (!w->context_) {
        Log::Error("window: cannot create a {} context", gles ? "GLES 3.0" : "GL 3.3");
        return nullptr;  // the destructor quits the video subsystem
    }
    w->gles_ = !epoxy_is_desktop_gl();
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->vsync_ = desc.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!desc.vsync) SDL_GL_SetSwapInterval(0);
    if (w->samples_ > 0 && !w->gles_) glEnable(GL_MULTISAMPLE);
    glm::ivec2 px = w->drawableSize();
    Log::Info("window: {}x{} points, {}x{} pixels, {} ({}), {} samples, vsync {}", desc.width,
              desc.height, px.x, px.y, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), w->samples_,
              w->vsync_ ? "on" : "off");
    return w;
}

Window::~Window() {
    // The order matters: the listener frees its GL objects while the context is alive and current,
    // then the context goes, then its window, and last the video subsystem.
    if (listener_) {
        MakeCurrent();
        listener_->OnContextLost();
        listener_ = nullptr;
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PollEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // The callback sees every event, including those of other windows; the window checks below
        // act on this window's ID alone.
        if (onEvent) onEvent(ev);
        if (ev.type == SDL_QUIT) quit_ = true;
        if (ev.type == SDL_WINDOWEVENT && ev.window.windowID == SDL_GetWindowID(window_)) {
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                ev.window.event == SDL_WINDOWEVENT_RESIZED) {
                if (listener_) listener_->OnDrawableResized(drawableSize());
            }
        }
    }
    // The quit flag is never cleared, so once set, by an event or by RequestQuit, each later call
    // returns false too.
    return !quit_;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
#ifdef __EMSCRIPTEN__
    linesword_wait_for_browser_frame();
#endif
}

void Window::MakeCurrent() {
    // Skips the switch when the context is already current.
    if (window_ && context_ && SDL_GL_GetCurrentContext() != context_)
        SDL_GL_MakeCurrent(window_, context_);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// On a high-DPI display this exceeds size(): a 540x960 point window at scale 2 has 1080x1920
// pixels. Viewports and screenshots need this one.
glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

void Window::SetSize(int width, int height) {
    if (width < 1 || height < 1) return;
    SDL_SetWindowSize(window_, width, height);
    // Tells the listener at once instead of waiting for the resize event in the next PollEvents.
    if (listener_) listener_->OnDrawableResized(drawableSize());
}

bool Window::SaveScreenshot(const std::string& path) {
    // Pixels are read from whichever context is current, so this window's must be bound first.
    MakeCurrent();
    glm::ivec2 px = drawableSize();
    std::vector<uint8_t> pixels = ReadScreenPixels(px, samples_ > 0 || gles_);
    if (pixels.empty()) {
        Log::Error("screenshot: cannot read the {}x{} frame", px.x, px.y);
        return false;
    }
    return WritePng(path, px.x, px.y, pixels, true);
}

}  // namespace engine
