/*
 * Drives Input with mouse, finger, focus and injected events and checks the three views it offers
 * of them: mouse buttons with a cursor position, touches with phases, and the list of pointer
 * events for the frame. The left button and fingers feed the same views, so a mouse press appears
 * as a touch and a finger holds button 0. Input arriving between frames is applied by the next
 * Frame(), which is why nearly every check follows one. Positions are sent with y growing downward
 * and read back with y growing upward.
 */
#include <gtest/gtest.h>

#include "tests/input/input_env.h"

#include <SDL.h>

using namespace engine;
using test::Finger;
using test::MouseButton;
using test::MouseMove;

namespace {

class Pointer : public test::InputTest {};

TEST_F(Pointer, MousePositionHasItsOriginAtTheBottomLeft) {
    Send(MouseMove(100, 160));
    Frame();
    // The y axis is flipped against the window height: 960 - 160 = 800.
    EXPECT_EQ(input_->mousePosition(), Vec3(100, 800, 0));
    Send(MouseMove(0, 960));
    Frame();
    EXPECT_EQ(input_->mousePosition(), Vec3(0, 0, 0));
}

TEST_F(Pointer, WindowPointsScaleToScreenPixels) {
    // A high-density screen: the window reports points, the game works in pixels.
    input_->SetScreenMetrics(
        {.pixelWidth = 1080, .pixelHeight = 1920, .windowWidth = 540, .windowHeight = 960});
    Send(MouseMove(270, 240));
    Frame();
    // Both axes scale by two before the flip: x is 270 * 2 = 540 and y is 1920 - 240 * 2 = 1440.
    EXPECT_EQ(input_->mousePosition(), Vec3(540, 1440, 0));
}

TEST_F(Pointer, NothingChangesBeforeTheNextFrame) {
    Frame();
    Send(MouseButton(true, 10, 950));
    EXPECT_FALSE(input_->GetMouseButton(0));
    Frame();
    EXPECT_TRUE(input_->GetMouseButton(0));
}

TEST_F(Pointer, DownHeldUpAcrossFrames) {
    Send(MouseButton(true, 270, 480));
    Frame();
    EXPECT_TRUE(input_->GetMouseButtonDown(0));
    EXPECT_TRUE(input_->GetMouseButton(0));
    EXPECT_FALSE(input_->GetMouseButtonUp(0));
    ASSERT_EQ(input_->touchCount(), 1);
    EXPECT_EQ(input_->GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input_->GetTouch(0).position, Vec2(270, 480));

    Frame();
    EXPECT_FALSE(input_->GetMouseButtonDown(0));
    EXPECT_TRUE(input_->GetMouseButton(0));
    EXPECT_EQ(input_->GetTouch(0).phase, TouchPhase::Stationary);

    Send(MouseMove(280, 470));
    Frame();
    EXPECT_EQ(input_->GetTouch(0).phase, TouchPhase::Moved);
    // The window y fell from 480 to 470, which after the flip is a rise from 480 to 490, so both
    // deltas are +10.
    EXPECT_EQ(input_->GetTouch(0).deltaPosition, Vec2(10, 10));
    EXPECT_EQ(input_->mousePosition(), Vec3(280, 490, 0));

    Send(MouseButton(false, 280, 470));
    Frame();
    EXPECT_TRUE(input_->GetMouseButtonUp(0));
    EXPECT_FALSE(input_->GetMouseButton(0));
    // An ended touch stays listed for the frame of its release, so that game code can see the
    // Ended phase, and is gone one frame later.
    ASSERT_EQ(input_->touchCount(), 1);
    EXPECT_EQ(input_->GetTouch(0).phase, TouchPhase::Ended);

    Frame();
    EXPECT_EQ(input_->touchCount(), 0);
    EXPECT_FALSE(input_->GetMouseButtonUp(0));
}

TEST_F(Pointer, PointerEventsListTheFrameInOrder) {
    Send(MouseButton(true, 100, 100));
    Send(MouseMove(110, 100));
    Send(MouseMove(120, 100));
    Frame();
    // Moves within one frame are kept apart rather than merged into the last one, so a fast drag
    // keeps its path. Each y is 960 - 100 = 860.
    std::vector<PointerEvent> want = {{PointerEvent::Down, {100, 860}, 0},
                                      {PointerEvent::Move, {110, 860}, 0},
                                      {PointerEvent::Move, {120, 860}, 0}};
    EXPECT_EQ(input_->pointerEvents(), want);
    Frame();
    EXPECT_TRUE(input_->pointerEvents().empty());
}

TEST_F(Pointer, HoverMovesOnlyTheCursor) {
    Send(MouseMove(50, 60));
    Frame();
    EXPECT_TRUE(input_->pointerEvents().empty());
    EXPECT_EQ(input_->touchCount(), 0);
    EXPECT_EQ(input_->mousePosition(), Vec3(50, 900, 0));
}

TEST_F(Pointer, AReleaseInThePressFrameWaitsOneFrame) {
    Send(MouseButton(true, 10, 10));
    Send(MouseButton(false, 10, 10));
    Frame();
    EXPECT_TRUE(input_->GetMouseButtonDown(0));
    // Without the delay the press and release would cancel out and a quick click could be missed
    // by code that polls the held state.
    EXPECT_TRUE(input_->GetMouseButton(0));
    EXPECT_FALSE(input_->GetMouseButtonUp(0));
    Frame();
    EXPECT_TRUE(input_->GetMouseButtonUp(0));
    EXPECT_FALSE(input_->GetMouseButton(0));
    // The delayed release is also moved in the event list, so the second frame holds the Up alone
    // and agrees with the polled buttons.
    ASSERT_EQ(input_->pointerEvents().size(), 1u);
    EXPECT_EQ(input_->pointerEvents()[0].kind, PointerEvent::Up);
}

TEST_F(Pointer, RightButtonIsNotAFinger) {
    Send(MouseButton(true, 10, 10, SDL_BUTTON_RIGHT));
    Frame();
    // Polling numbers the right button 1, while SDL's own constant for it is 3, so the two
    // numberings must not be mixed.
    EXPECT_TRUE(input_->GetMouseButtonDown(1));
    EXPECT_FALSE(input_->GetMouseButton(0));
    EXPECT_EQ(input_->touchCount(), 0);
    Send(MouseButton(false, 10, 10, SDL_BUTTON_RIGHT));
    Frame();
    EXPECT_TRUE(input_->GetMouseButtonUp(1));
}

TEST_F(Pointer, FingersBecomeTouchesAndDriveButtonZero) {
    Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    Frame();
    ASSERT_EQ(input_->touchCount(), 1);
    EXPECT_EQ(input_->GetTouch(0).fingerId, 0);
    // SDL gives finger positions as fractions of the window from the top left: x is 0.5 * 540 =
    // 270 and y is 960 - 0.25 * 960 = 720.
    EXPECT_EQ(input_->GetTouch(0).position, Vec2(270, 720));
    EXPECT_TRUE(input_->GetMouseButtonDown(0));
    EXPECT_EQ(input_->mousePosition(), Vec3(270, 720, 0));

    Send(Finger(SDL_FINGERDOWN, 78, 0.1f, 0.5f));
    Frame();
    ASSERT_EQ(input_->touchCount(), 2);
    // SDL's ids 77 and 78 turn into the small ids 0 and 1, so game code does not depend on the
    // numbers the device hands out.
    EXPECT_EQ(input_->GetTouch(1).fingerId, 1);
    EXPECT_EQ(input_->GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(input_->GetMouseButtonDown(0));  // already held

    Send(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    Frame();
    EXPECT_FALSE(input_->GetMouseButtonUp(0));  // the second finger still holds it
    EXPECT_TRUE(input_->GetMouseButton(0));
    EXPECT_EQ(input_->mousePosition(), Vec3(54, 480, 0));  // follows the remaining finger

    Send(Finger(SDL_FINGERUP, 78, 0.1f, 0.5f));
    Frame();
    EXPECT_TRUE(input_->GetMouseButtonUp(0));
}

TEST_F(Pointer, MultiTouchOffIgnoresOtherFingersUntilTheyLift) {
    input_->SetMultiTouchEnabled(false);
    EXPECT_FALSE(input_->multiTouchEnabled());
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Frame();
    Send(Finger(SDL_FINGERDOWN, 2, 0.2f, 0.2f));
    Send(Finger(SDL_FINGERMOTION, 2, 0.3f, 0.3f));
    Frame();
    // The second finger's press and its motion are both dropped, leaving one touch and an empty
    // event list for this frame.
    EXPECT_EQ(input_->touchCount(), 1);
    EXPECT_TRUE(input_->pointerEvents().empty());
    Send(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    Frame();
    Send(Finger(SDL_FINGERUP, 2, 0.3f, 0.3f));  // the ignored finger's release changes nothing
    Frame();
    EXPECT_EQ(input_->touchCount(), 0);
    EXPECT_TRUE(input_->pointerEvents().empty());
}

TEST_F(Pointer, SynthesisedDuplicatesAreDropped) {
    SDL_Event fromTouch = MouseButton(true, 10, 10);
    // SDL can report one touch as a mouse event as well, and one mouse press as a touch, marking
    // the copy with these special ids. Taking both would count a single press twice.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    Send(fromTouch);
    SDL_Event fromMouse = Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    Send(fromMouse);
    Frame();
    EXPECT_EQ(input_->touchCount(), 0);
    EXPECT_FALSE(input_->GetMouseButton(0));
}

TEST_F(Pointer, LosingFocusReleasesEverything) {
    Send(MouseButton(true, 10, 10));
    Send(test::KeyEvt(true, SDLK_SPACE));
    Frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No release events are sent here: Input has to produce the up edges itself, or the button and
    // key would stay held after the window lost focus.
    Send(focus);
    Frame();
    EXPECT_TRUE(input_->GetMouseButtonUp(0));
    EXPECT_TRUE(input_->GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(input_->GetKey(KeyCode::Space));
}

TEST_F(Pointer, GetTouchOutOfRangeIsBlank) {
    Touch t = input_->GetTouch(3);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.position, Vec2(0, 0));
}

TEST_F(Pointer, InjectedEventsTakeTheSamePath) {
    input_->Inject(InputEvent::Pointer(InputEventType::Down, {5, 6}));
    Frame();
    EXPECT_TRUE(input_->GetMouseButtonDown(0));
    // Injected positions are already in screen pixels with the origin at the bottom left, so y
    // stays 6 and is not flipped to 954.
    EXPECT_EQ(input_->mousePosition(), Vec3(5, 6, 0));
}

}  // namespace
