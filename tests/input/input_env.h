#pragma once
// A headless engine with its Input service and helpers that build the SDL events a window
// would deliver (window 540 x 960 points, same as the screen unless a test says otherwise).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/core/core.h"
#include "engine/input/input.h"

namespace test {

inline SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = 0;
    return e;
}
inline SDL_Event MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    return e;
}
inline SDL_Event KeyEvt(bool down, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>();
        input_ = &engine_->Service<engine::Input>();
    }
    void TearDown() override { engine_.reset(); }
    void Send(const SDL_Event& e) { input_->HandleEvent(e); }
    void Frame(int n = 1) { engine_->RunFrames(n); }

    std::unique_ptr<engine::Engine> engine_;
    engine::Input* input_ = nullptr;
};

}  // namespace test
