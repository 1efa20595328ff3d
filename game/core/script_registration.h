#pragma once
// Registers a script class for scenes and templates under `name`, with every field of its
// table (script_fields.h).
#include <tuple>

#include "engine/core/component_registry.h"
#include "game/core/script_fields.h"

namespace game {

template <class T>
void RegisterScript(const char* name) {
    auto b = engine::ComponentRegistry::Get().Register<T>(name);
    if constexpr (requires { T::ScriptFields(); })
        std::apply([&b](const auto&... f) { (b.Field(f.name, f.member), ...); }, T::ScriptFields());
}

}  // namespace game
