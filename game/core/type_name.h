#pragma once
// The readable (demangled) name of a type, for log lines.
#include <string>
#include <typeinfo>

namespace game {

std::string TypeName(const std::type_info& t);

}  // namespace game
