#pragma once
// The identity of a listener bound to an object and one of its member functions: the object's
// address, its registry id when it is an engine object, and the member pointer (its type and its
// bytes). Listener lists compare keys so that binding the same pair again finds the first entry.
//
// The id is part of the identity because an address alone outlives its object: a listener whose
// object died without unsubscribing must not be mistaken for one of a new object that the
// allocator placed at the same address, and Alive() tells the dead entries apart.
#include <array>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.h"

namespace engine {

struct MemberKey {
    const void* object = nullptr;
    ObjectId objectId{};  // null for an object outside the registry
    const std::type_info* methodType = nullptr;
    std::array<unsigned char, 32> methodBytes{};

    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static MemberKey Of(const T* obj, M method) {
        static_assert(sizeof(M) <= sizeof(methodBytes), "member pointer too large for a key");
        MemberKey k;
        k.object = obj;
        if constexpr (std::is_base_of_v<Object, T>)
            if (obj) k.objectId = obj->Id();
        k.methodType = &typeid(M);
        std::memcpy(k.methodBytes.data(), &method, sizeof(M));
        return k;
    }

    // A default key binds nothing.
    bool IsNull() const { return methodType == nullptr; }

    // False once the bound engine object has left the registry (destroyed, disposed) or its
    // engine is gone. An object outside the registry cannot tell, and reads as alive.
    bool Alive() const {
        if (objectId.IsNull()) return true;
        const ObjectRegistry* reg = ObjectRegistry::Current();
        return reg && reg->Lookup(objectId) != nullptr;
    }

    bool operator==(const MemberKey& o) const {
        if (IsNull() || o.IsNull()) return IsNull() && o.IsNull();
        return object == o.object && objectId == o.objectId && *methodType == *o.methodType &&
               methodBytes == o.methodBytes;
    }
};

}  // namespace engine
