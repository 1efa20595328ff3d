#pragma once
// What a tween animates, as a key for Kill and IsTweening.
//
// Either an engine object, kept by id: when the object is destroyed its tweens end by
// themselves without completing. Or any other address (a manager instance, a plain struct)
// used only as an opaque key: it is compared, never dereferenced, so it may outlive its object.
#include <cstddef>
#include <cstdint>

#include "engine/core/object.h"

namespace engine {

class TweenTarget {
  public:
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    // An engine object by id. An object outside the registry (no id yet) is keyed by address.
    TweenTarget(const Object* obj) {
        if (!obj) return;
        if (obj->Id().IsNull()) {
            kind_ = Kind::Key;
            key_ = obj;
        } else {
            kind_ = Kind::Object;
            id_ = obj->Id();
        }
    }
    TweenTarget(ObjectId id) {
        if (id.IsNull()) return;
        kind_ = Kind::Object;
        id_ = id;
    }
    template <class T>
    TweenTarget(const Handle<T>& h) : TweenTarget(h.Id()) {}
    // Any other address: an opaque key.
    TweenTarget(const void* key) {
        if (!key) return;
        kind_ = Kind::Key;
        key_ = key;
    }

    bool IsNone() const { return kind_ == Kind::None; }
    bool IsObject() const { return kind_ == Kind::Object; }
    ObjectId objectId() const { return id_; }
    const void* key() const { return key_; }

    bool operator==(const TweenTarget&) const = default;

  private:
    enum class Kind : uint8_t { None, Object, Key };
    Kind kind_ = Kind::None;
    ObjectId id_{};
    const void* key_ = nullptr;
};

}  // namespace engine
