/*
 * Remembers which pointers, buttons and keys are held, and uses that to turn each SDL event into
 * InputEvents appended to the caller's vector. A repeated press, or a release with no press on
 * record, therefore adds nothing. The left mouse button and touches share pressed_ and its pool of
 * finger ids. Losing focus empties all the held state through ReleaseAll. Positions depend on the
 * metrics in force when the event is translated.
 */
#include "engine/input/sdl_translator.h"

#include <SDL.h>

namespace engine {

// With a 540x960 window on 1080x1920 pixels both scales are 2, so point (100, 200) becomes (200,
// 1520). A window size of 0 falls back to scale 1 rather than dividing by zero.
Vec2 SdlTranslator::FromWindow(float x, float y) const {
    const ScreenMetrics& m = metrics_;
    float sx = m.windowWidth > 0 ? float(m.pixelWidth) / float(m.windowWidth) : 1.0f;
    float sy = m.windowHeight > 0 ? float(m.pixelHeight) / float(m.windowHeight) : 1.0f;
    return Vec2(x * sx, float(m.pixelHeight) - y * sy);
}

// SDL gives touches as fractions of the window with y down: y 0.25 on a height of 960 becomes 720.
Vec2 SdlTranslator::FromNormalized(float x, float y) const {
    return Vec2(x * float(metrics_.pixelWidth), (1.0f - y) * float(metrics_.pixelHeight));
}

// Tries ids upward from 0, so with 0 and 2 held it returns 1. A lifted finger's id is free again
// once its entry leaves pressed_.
int SdlTranslator::AllocFinger() {
    for (int id = 0;; ++id) {
        bool used = false;
        for (auto& [src, p] : pressed_) used |= p.finger == id;
        if (!used) return id;
    }
}

// Pointers lift at their last known position, but buttons at the place they were pressed, since
// motion does not update buttons_. Clearing the containers means a real release arriving later is
// ignored.
void SdlTranslator::ReleaseAll(std::vector<InputEvent>& out) {
    for (auto& [src, p] : pressed_)
        out.push_back(InputEvent::Pointer(InputEventType::Up, p.pos, p.finger));
    pressed_.clear();
    for (auto& [button, pos] : buttons_)
        out.push_back(InputEvent{.type = InputEventType::ButtonUp, .pos = pos, .button = button});
    buttons_.clear();
    for (KeyCode k : keys_) out.push_back(InputEvent::KeyEvent(InputEventType::KeyUp, k));
    keys_.clear();
}

void SdlTranslator::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // the finger events carry it
            Vec2 pos = FromWindow(float(e.button.x), float(e.button.y));
            cursor_ = pos;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                auto it = pressed_.find(kMouseSource);
                if (down && it == pressed_.end()) {
                    // Taken before the entry is inserted, so the new pointer does not count as a
                    // holder of an id itself.
                    int f = AllocFinger();
                    pressed_[kMouseSource] = {f, pos};
                    out.push_back(InputEvent::Pointer(InputEventType::Down, pos, f));
                } else if (!down && it != pressed_.end()) {
                    // The finger id is read before the erase, which invalidates `it`.
                    out.push_back(InputEvent::Pointer(InputEventType::Up, pos, it->second.finger));
                    pressed_.erase(it);
                }
                return;
            }
            int button = e.button.button == SDL_BUTTON_RIGHT    ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : 0;
            // Buttons other than left, right and middle are dropped.
            if (button == 0) return;
            bool held = buttons_.count(button) > 0;
            // Equal means no change: a press of a button already held, or a release of one that is
            // not.
            if (down == held) return;
            if (down)
                buttons_[button] = pos;
            else
                buttons_.erase(button);
            out.push_back(
                InputEvent{.type = down ? InputEventType::ButtonDown : InputEventType::ButtonUp,
                           .pos = pos,
                           .button = button});
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            Vec2 pos = FromWindow(float(e.motion.x), float(e.motion.y));
            cursor_ = pos;
            auto it = pressed_.find(kMouseSource);
            if (it != pressed_.end()) {
                // Kept up to date so that ReleaseAll can lift the pointer where it last was.
                it->second.pos = pos;
                out.push_back(InputEvent::Pointer(InputEventType::Move, pos, it->second.finger));
            } else {
                out.push_back(InputEvent::Pointer(InputEventType::Move, pos, -1));
            }
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse events carry it
            Vec2 pos = FromNormalized(e.tfinger.x, e.tfinger.y);
            int64_t src = int64_t(e.tfinger.fingerId);
            // A touch whose id is -1 would collide with the mouse's entry in pressed_, so it is
            // filed under -2.
            if (src == kMouseSource) src = kMouseSource - 1;
            auto it = pressed_.find(src);
            if (e.type == SDL_FINGERDOWN) {
                if (it != pressed_.end()) return;
                int f = AllocFinger();
                pressed_[src] = {f, pos};
                out.push_back(InputEvent::Pointer(InputEventType::Down, pos, f));
            } else if (it != pressed_.end()) {
                // Reached only for a finger whose down was recorded; motion after a focus loss
                // finds no entry and is dropped.
                it->second.pos = pos;
                bool up = e.type == SDL_FINGERUP;
                out.push_back(InputEvent::Pointer(up ? InputEventType::Up : InputEventType::Move,
                                                  pos, it->second.finger));
                if (up) pressed_.erase(it);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is skipped, so holding a key gives one KeyDown.
            if (e.key.repeat) return;
            KeyCode k = KeyFromSdl(int(e.key.keysym.sym));
            if (k == KeyCode::None) return;
            bool down = e.type == SDL_KEYDOWN;
            // Same test as for buttons: only a change of state goes on.
            if (down == (keys_.count(k) > 0)) return;
            if (down)
                keys_.insert(k);
            else
                keys_.erase(k);
            out.push_back(
                InputEvent::KeyEvent(down ? InputEventType::KeyDown : InputEventType::KeyUp, k));
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(out);
            return;
        default:
            return;
    }
}

}  // namespace engine
