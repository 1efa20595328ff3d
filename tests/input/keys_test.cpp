/*
 * Feeds SDL key events to Input and checks what game code can poll afterwards: key edges, held
 * state, axes and the key name tables. Events only show once a frame has run, so the tests send,
 * call Frame() and then read. The fixture builds a new engine for each test, so no key stays held
 * from one to the next.
 */
#include <gtest/gtest.h>

#include "tests/input/input_env.h"

#include <SDL.h>

using namespace engine;
using test::KeyEvt;

namespace {

class Keys : public test::InputTest {};

TEST_F(Keys, SpaceDownHeldUp) {
    Send(KeyEvt(true, SDLK_SPACE));
    Frame();
    EXPECT_TRUE(input_->GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input_->GetKey(KeyCode::Space));
    EXPECT_TRUE(input_->anyKeyDown());
    // Auto-repeat is a further key-down with no release between, so it must not produce a second
    // down edge.
    Send(KeyEvt(true, SDLK_SPACE, /*repeat=*/true));
    Frame();
    EXPECT_FALSE(input_->GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input_->GetKey(KeyCode::Space));
    Send(KeyEvt(false, SDLK_SPACE));
    Frame();
    EXPECT_TRUE(input_->GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(input_->GetKey(KeyCode::Space));
}

TEST_F(Keys, TapWithinOneFrameIsSeenAsDownThenUp) {
    Send(KeyEvt(true, SDLK_w));
    Send(KeyEvt(false, SDLK_w));
    Frame();
    EXPECT_TRUE(input_->GetKeyDown(KeyCode::W));
    // The release is put off by one frame, so code polling once per frame sees both edges.
    EXPECT_FALSE(input_->GetKeyUp(KeyCode::W));
    Frame();
    EXPECT_TRUE(input_->GetKeyUp(KeyCode::W));
}

TEST_F(Keys, UnknownKeysAreIgnored) {
    Send(KeyEvt(true, SDLK_KP_9));
    Frame();
    EXPECT_FALSE(input_->anyKey());
}

TEST_F(Keys, AxesFromKeysAndMouse) {
    Send(KeyEvt(true, SDLK_d));
    Send(KeyEvt(true, SDLK_s));
    Send(test::MouseMove(100, 100));
    Frame();
    Send(test::MouseMove(130, 80));
    Frame();
    EXPECT_EQ(input_->GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(input_->GetAxis("Vertical"), -1.0f);
    // The mouse went from (100, 100) to (130, 80), which is 30 right and 20 up since SDL's y grows
    // downward; the axis is a tenth of that, 3 and 2.
    EXPECT_FLOAT_EQ(input_->GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input_->GetAxis("Mouse Y"), 2.0f);
    EXPECT_EQ(input_->GetAxis("Jump"), 0.0f);
    Frame();
    EXPECT_EQ(input_->GetAxis("Mouse X"), 0.0f);
}

TEST_F(Keys, NamesRoundTrip) {
    // Walks the enum by number, so it relies on the values up to Count having no gaps.
    for (int i = 1; i < int(KeyCode::Count); ++i) {
        auto k = KeyCode(i);
        auto back = KeyFromName(KeyName(k));
        ASSERT_TRUE(back.has_value()) << KeyName(k);
        EXPECT_EQ(*back, k);
    }
    EXPECT_FALSE(KeyFromName("NoSuchKey").has_value());
    EXPECT_EQ(KeyFromSdl(SDLK_SPACE), KeyCode::Space);
}

TEST_F(Keys, EveryLetterDigitAndCommonKeyIsKnown) {
    int known = 0;
    // SDL's letter and digit keycodes are consecutive character codes, so both ranges can be
    // stepped through: 26 + 10 = 36.
    for (SDL_Keycode k = SDLK_a; k <= SDLK_z; ++k) known += KeyFromSdl(k) != KeyCode::None;
    for (SDL_Keycode k = SDLK_0; k <= SDLK_9; ++k) known += KeyFromSdl(k) != KeyCode::None;
    EXPECT_EQ(known, 36);
    const std::pair<SDL_Keycode, KeyCode> table[] = {
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_h, KeyCode::H},
        {SDLK_v, KeyCode::V},
        {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_PERIOD, KeyCode::Period},
        {SDLK_EQUALS, KeyCode::Equals},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_F12, KeyCode::F12},
        {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_RALT, KeyCode::RightAlt},
    };
    for (auto [sdl, key] : table) EXPECT_EQ(KeyFromSdl(sdl), key) << KeyName(key);
}

}  // namespace
