/*
 * Turns a type's mangled name into a readable one through the C++ ABI library, falling back to the
 * raw name if that fails.
 */
#include "game/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

std::string TypeName(const std::type_info& t) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free and not
    // delete.
    std::unique_ptr<char, void (*)(void*)> d(
        abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(t.name());
}

}  // namespace game
