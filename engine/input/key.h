#pragma once
// Keyboard keys (KeyCode: engine::Key is taken by the object-id hash helper) by what they mean on
// the current layout (SDL key codes), named as in replay files ("Space", "A", "Alpha1", "UpArrow").
#include <optional>
#include <string_view>

namespace engine {

// X-list of every key: name, SDL key code.
// clang-format off
#define ENGINE_KEYS(KEY_) \
    KEY_(Space, SDLK_SPACE) KEY_(Return, SDLK_RETURN) KEY_(Escape, SDLK_ESCAPE) \
    KEY_(Backspace, SDLK_BACKSPACE) KEY_(Tab, SDLK_TAB) KEY_(Delete, SDLK_DELETE) \
    KEY_(UpArrow, SDLK_UP) KEY_(DownArrow, SDLK_DOWN) KEY_(LeftArrow, SDLK_LEFT) \
    KEY_(RightArrow, SDLK_RIGHT) KEY_(A, SDLK_a) KEY_(B, SDLK_b) KEY_(C, SDLK_c) KEY_(D, SDLK_d) \
    KEY_(E, SDLK_e) KEY_(F, SDLK_f) KEY_(G, SDLK_g) KEY_(H, SDLK_h) KEY_(I, SDLK_i) \
    KEY_(J, SDLK_j) KEY_(K, SDLK_k) KEY_(L, SDLK_l) KEY_(M, SDLK_m) KEY_(N, SDLK_n) \
    KEY_(O, SDLK_o) KEY_(P, SDLK_p) KEY_(Q, SDLK_q) KEY_(R, SDLK_r) KEY_(S, SDLK_s) \
    KEY_(T, SDLK_t) KEY_(U, SDLK_u) KEY_(V, SDLK_v) KEY_(W, SDLK_w) KEY_(X, SDLK_x) \
    KEY_(Y, SDLK_y) KEY_(Z, SDLK_z) KEY_(Alpha0, SDLK_0) KEY_(Alpha1, SDLK_1) \
    KEY_(Alpha2, SDLK_2) KEY_(Alpha3, SDLK_3) KEY_(Alpha4, SDLK_4) KEY_(Alpha5, SDLK_5) \
    KEY_(Alpha6, SDLK_6) KEY_(Alpha7, SDLK_7) KEY_(Alpha8, SDLK_8) KEY_(Alpha9, SDLK_9) \
    KEY_(F1, SDLK_F1) KEY_(F2, SDLK_F2) KEY_(F3, SDLK_F3) KEY_(F4, SDLK_F4) KEY_(F5, SDLK_F5) \
    KEY_(F6, SDLK_F6) KEY_(F7, SDLK_F7) KEY_(F8, SDLK_F8) KEY_(F9, SDLK_F9) KEY_(F10, SDLK_F10) \
    KEY_(F11, SDLK_F11) KEY_(F12, SDLK_F12) KEY_(LeftShift, SDLK_LSHIFT) \
    KEY_(RightShift, SDLK_RSHIFT) KEY_(LeftControl, SDLK_LCTRL) KEY_(RightControl, SDLK_RCTRL) \
    KEY_(LeftAlt, SDLK_LALT) KEY_(RightAlt, SDLK_RALT) KEY_(Minus, SDLK_MINUS) \
    KEY_(Equals, SDLK_EQUALS) KEY_(Comma, SDLK_COMMA) KEY_(Period, SDLK_PERIOD) \
    KEY_(Slash, SDLK_SLASH)
// clang-format on

enum class KeyCode {
    None,
#define ENGINE_KEY_ENUM(name, sdl) name,
    ENGINE_KEYS(ENGINE_KEY_ENUM)
#undef ENGINE_KEY_ENUM
        Count
};

std::string_view KeyName(KeyCode k);  // "None" for KeyCode::None
std::optional<KeyCode> KeyFromName(std::string_view name);
KeyCode KeyFromSdl(int sdlKeycode);  // KeyCode::None for keys the game does not know

}  // namespace engine
