#pragma once
// The desktop (and later Android) window: an SDL2 window with a GL 3.3 core context, or GLES
// 3.0 through the same renderer. Resizable and high-DPI aware; 4x MSAA when the driver offers
// it (falls back to none), vsync when available.
//
// Host loop:
//   auto win = Window::Open({});          // null + log line when no window or context
//   RenderService::Get().AttachWindow(*win);
//   win->onEvent = [&](const SDL_Event& e) { input.HandleEvent(e); };
//   while (win->PollEvents()) { engine.Frame(dt); win->SwapBuffers(); }
// SaveScreenshot reads the frame just drawn, so call it after Frame and before SwapBuffers.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

// Only named here: SDL's headers cost more to parse than most files that include this one.
struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowDesc {
    std::string title = "Linesword";
    int width = 540, height = 960;  // window size in screen points
    bool resizable = true;
    bool highDpi = true;
    bool hidden = false;  // tests and benchmarks
    int msaaSamples = 4;  // 0 = off; falls back to 0 when not offered
    bool vsync = true;
    bool gles = false;  // GLES 3.0 instead of GL 3.3 core
};

// Told about the window's drawable and context; the render service is one.
class WindowListener {
  public:
    virtual ~WindowListener() = default;
    virtual void OnDrawableResized(glm::ivec2 pixels) = 0;
    // The context is about to go away: free GL objects now.
    virtual void OnContextLost() = 0;
};

class Window {
  public:
    static std::unique_ptr<Window> Open(const WindowDesc& desc);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Every SDL event goes here before the window looks at it (input reads them).
    std::function<void(const SDL_Event&)> onEvent;

    // Drains the event queue; false once the user asked to quit.
    bool PollEvents();
    void SwapBuffers();
    // PNG of the frame just drawn (after the render, before SwapBuffers). False with a log line
    // when it cannot read or write.
    bool SaveScreenshot(const std::string& path);

    glm::ivec2 size() const;          // screen points
    glm::ivec2 drawableSize() const;  // pixels
    int msaaSamples() const { return samples_; }
    bool vsync() const { return vsync_; }
    bool isGles() const { return gles_; }
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    void SetTitle(const std::string& title);
    void SetSize(int width, int height);  // screen points
    void MakeCurrent();
    SDL_Window* sdlWindow() const { return window_; }

    void SetListener(WindowListener* l) { listener_ = l; }
    WindowListener* listener() const { return listener_; }

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    WindowListener* listener_ = nullptr;
    int samples_ = 0;
    bool vsync_ = false;
    bool gles_ = false;
    bool quit_ = false;
    bool videoInit_ = false;
};

}  // namespace engine
