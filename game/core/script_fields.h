#pragma once
// A script's table of the fields scenes and templates set by name, written beside the class and
// naming each field once: GAME_FIELD(m) pairs the member `m` of `Self` with the text "m".
//
//   static auto ScriptFields() {
//       using Self = Sponge;
//       return std::tuple{GAME_FIELD(MaxScale), GAME_FIELD(AddScale)};
//   }
//
// RegisterScript (script_registration.h) reads the table; a script without one has no fields.
#include <tuple>

namespace game {

template <class T, class M>
struct ScriptField {
    const char* name;
    M T::*member;
};

}  // namespace game

#define GAME_FIELD(member)     \
    ::game::ScriptField {      \
#member, &Self::member \
    }
