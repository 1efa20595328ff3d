/*
 * Reads an int or a string out of a variant value and returns the caller's fallback when the type
 * does not fit.
 */
#include "game/core/value.h"

#include <cmath>
#include <limits>

namespace game {

int ValueAsInt(const Value& v, int fallback) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) {
        // Converting a float outside the int range is undefined, so it is caught first. The upper
        // test uses 2^31 with >= because float cannot hold 2147483647 exactly, while -2^31 is a
        // valid int and passes.
        if (!std::isfinite(*f) || *f >= 2147483648.0f || *f < -2147483648.0f) return fallback;
        return int(*f);
    }
    return fallback;
}

std::string ValueAsString(const Value& v, const std::string& fallback) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return fallback;
}

}  // namespace game
