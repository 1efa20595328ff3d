/*
 * Keeps a running deadline that moves forward one slice per call, so a slightly late frame is made
 * up by the next wait instead of shifting the schedule.
 */
#include "engine/render/frame_pacer.h"

#include <SDL2/SDL.h>

#include <algorithm>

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
    if (targetFps > 0) {
        double slice = 1.0 / double(targetFps);
        deadline_ += slice;
        double now = Now();
        if (now > deadline_ + slice) {
            // Far behind (a stall): start counting again instead of racing to catch up.
            ++late_;
            deadline_ = now;
        } else {
            // Sleeps to about a millisecond short, since SDL_Delay may overshoot, then spins: with
            // 10 ms left it asks for about 9 ms.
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
