#pragma once
// What the Input service consumes and produces.
//
// InputEvent: one device-independent event, already in screen pixels with the origin at the
// bottom left. SDL events are translated into these, replay files hold them, tests and the bot
// inject them. Fingers are small ints: the lowest id not held by another pointer at its down.
//
// PointerEvent: what happened to the pointers during one frame, in order (the UI toolkit's
// touch dispatch reads these). Touch: the polled state of one pointer.
#include "engine/core/game_object.h"  // Vec2 (transform.h needs game_object.h first)
#include "engine/input/key.h"

namespace engine {

enum class InputEventType {
    Down,        // a finger (or the left mouse button) goes down at pos
    Move,        // a finger moves; finger -1 moves only the cursor (hover)
    Up,          // a finger lifts at pos
    KeyDown,     // key
    KeyUp,       // key
    ButtonDown,  // right (1) or middle (2) mouse button at pos
    ButtonUp,
};

struct InputEvent {
    InputEventType type = InputEventType::Down;
    Vec2 pos{0.0f};
    int finger = 0;
    KeyCode key = KeyCode::None;
    int button = 0;
    bool operator==(const InputEvent&) const = default;

    static InputEvent Pointer(InputEventType t, Vec2 p, int finger = 0) {
        return InputEvent{.type = t, .pos = p, .finger = finger};
    }
    static InputEvent KeyEvent(InputEventType t, KeyCode k) {
        return InputEvent{.type = t, .key = k};
    }
    bool IsPointer() const {
        return type == InputEventType::Down || type == InputEventType::Move ||
               type == InputEventType::Up;
    }
    bool IsKey() const { return type == InputEventType::KeyDown || type == InputEventType::KeyUp; }
};

// An event with the frame it applies to, counted from the start of a recording or replay.
struct InputRecord {
    int frame = 0;
    InputEvent event;
    bool operator==(const InputRecord&) const = default;
};

struct PointerEvent {
    enum Kind { Down, Move, Up };
    Kind kind = Down;
    Vec2 pos{0.0f};  // screen pixels, bottom-left origin
    int finger = 0;
    bool operator==(const PointerEvent&) const = default;
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};       // screen pixels, bottom-left origin
    Vec2 deltaPosition{0.0f};  // movement during this frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
