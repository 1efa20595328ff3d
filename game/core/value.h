#pragma once
// A loosely typed value of an event payload or a window parameter.
#include <string>
#include <variant>
#include <vector>

#include "engine/core/object.h"

namespace game {

using Value = std::variant<int, float, bool, std::string, engine::ObjectId>;
using Values = std::vector<Value>;

// The int in `v` (an int, or a float truncated toward zero); `fallback` for anything else.
int ValueAsInt(const Value& v, int fallback = 0);
// The string in `v`; `fallback` for anything else.
std::string ValueAsString(const Value& v, const std::string& fallback = {});

}  // namespace game
