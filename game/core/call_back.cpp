/*
 * Checks a callback's engine object and makes type names readable.
 */
#include "game/core/call_back.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

bool CallBack::Alive() const {
    if (engineObject_.IsNull()) return true;
    auto* reg = engine::ObjectRegistry::Current();
    return reg && reg->Lookup(engineObject_) != nullptr;
}

std::string CallBack::TypeName(const std::type_info& t) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it; on failure the raw
    // name is used.
    std::unique_ptr<char, void (*)(void*)> d(
        abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(t.name());
}

}  // namespace game
