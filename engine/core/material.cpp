/*
 * Reads material properties by name and answers zero for one that is not set. Ints and floats live
 * in separate maps, but each getter falls back to the other map, so a number stored as either type
 * can be read as both.
 */
#include "engine/core/material.h"

namespace engine {

Color Material::GetColor(const std::string& prop) const {
    auto it = colors_.find(prop);
    return it == colors_.end() ? Color(0) : it->second;
}
int Material::GetInt(const std::string& prop) const {
    auto it = ints_.find(prop);
    if (it != ints_.end()) return it->second;
    auto f = floats_.find(prop);
    // The conversion cuts toward zero: a stored 2.9 reads as 2.
    return f == floats_.end() ? 0 : int(f->second);
}
float Material::GetFloat(const std::string& prop) const {
    auto it = floats_.find(prop);
    if (it != floats_.end()) return it->second;
    auto i = ints_.find(prop);
    return i == ints_.end() ? 0.0f : float(i->second);
}
bool Material::HasProperty(const std::string& prop) const {
    return colors_.count(prop) || ints_.count(prop) || floats_.count(prop);
}

}  // namespace engine
