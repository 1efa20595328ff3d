/*
 * Maps keys to names and SDL key codes through one table generated from the ENGINE_KEYS list, so a
 * key added there is known to all three lookups. Each lookup is a linear scan.
 */
#include "engine/input/key.h"

#include <SDL.h>

namespace engine {
namespace {
struct KeyInfo {
    KeyCode key;
    std::string_view name;
    SDL_Keycode sdl;
};
constexpr KeyInfo kKeys[] = {
#define ENGINE_KEY_INFO(name, sdl) {KeyCode::name, #name, sdl},
    ENGINE_KEYS(ENGINE_KEY_INFO)
#undef ENGINE_KEY_INFO
};
}  // namespace

std::string_view KeyName(KeyCode k) {
    for (auto& i : kKeys)
        if (i.key == k) return i.name;
    return "None";
}

// The match is exact and case-sensitive. "None" has no table row, so it gives nullopt even though
// KeyName can return it.
std::optional<KeyCode> KeyFromName(std::string_view name) {
    for (auto& i : kKeys)
        if (i.name == name) return i.key;
    return std::nullopt;
}

KeyCode KeyFromSdl(int sdlKeycode) {
    for (auto& i : kKeys)
        if (i.sdl == sdlKeycode) return i.key;
    return KeyCode::None;
}

}  // namespace engine
