#include "engine/render/frame_pacer.h"

#include <SDL2/SDL.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A traced page (the URL's trace=1) steps a fixed 1/100 s a frame, as a headless run does, so
// its trace can be laid beside the desktop's of the same seed.
EM_JS(int, linesword_page_fixed_step, (), { return Module["lsFixedStep"] ? 1 : 0; });
#endif

namespace engine {
namespace {
double Now() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}
}  // namespace

FramePacer::FramePacer() : last_(SDL_GetPerformanceCounter()) {
    deadline_ = Now();
}

double FramePacer::Wait(int targetFps) {
#ifdef __EMSCRIPTEN__
    // The browser paces the page: the window's swap has already waited for its next frame.
    if (linesword_page_fixed_step()) return 0.01;
    targetFps = 0;
#endif
    if (targetFps > 0) {
        double slice = 1.0 / double(targetFps);
        deadline_ += slice;
        double now = Now();
        if (now > deadline_ + slice) {
            // Far behind (a stall): start counting again instead of racing to catch up.
            ++late_;
            deadline_ = now;
        } else {
            while (deadline_ - now > 0.0015) {
                SDL_Delay(Uint32(std::max(1.0, (deadline_ - now - 0.001) * 1000.0)));
                now = Now();
            }
            while (Now() < deadline_) {
            }
        }
    } else {
        deadline_ = Now();
    }
    uint64_t t = SDL_GetPerformanceCounter();
    double dt = double(t - last_) / double(SDL_GetPerformanceFrequency());
    last_ = t;
    return dt;
}

}  // namespace engine
