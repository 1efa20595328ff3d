#pragma once
// A listener bound to an object and one of its methods. Two callbacks are equal when both the
// object and the method are the same, so a freshly bound callback unsubscribes an earlier one.
// A callback bound to an engine object (a script, a window) is not called once that object is
// gone, even if it never unsubscribed.
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/object.h"
#include "game/core/value.h"

namespace game {

class CallBack {
  public:
    CallBack() = default;

    template <class T>
    static CallBack Bind(T* target, void (T::*method)(const Values&)) {
        CallBack cb;
        cb.target_ = target;
        cb.type_ = std::type_index(typeid(T));
        static_assert(sizeof(method) <= sizeof(cb.method_), "member pointer too large");
        std::memcpy(cb.method_, &method, sizeof(method));
        cb.methodSize_ = sizeof(method);
        cb.invoke_ = [target, method](const Values& p) { (target->*method)(p); };
        if constexpr (std::is_base_of_v<engine::Object, T>) cb.engineObject_ = target->Id();
        cb.name_ = TypeName(typeid(T));
        return cb;
    }

    // False once the bound engine object is gone.
    bool Alive() const;
    void operator()(const Values& p) const {
        if (invoke_ && Alive()) invoke_(p);
    }
    bool operator==(const CallBack& o) const {
        return target_ == o.target_ && type_ == o.type_ && methodSize_ == o.methodSize_ &&
               std::memcmp(method_, o.method_, methodSize_) == 0;
    }
    // Stable text form: the bound type's name.
    const std::string& ToString() const { return name_; }

  private:
    static std::string TypeName(const std::type_info& t);
    const void* target_ = nullptr;
    std::type_index type_ = std::type_index(typeid(void));
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    size_t methodSize_ = 0;
    std::function<void(const Values&)> invoke_;
    engine::ObjectId engineObject_{};
    std::string name_;
};

}  // namespace game
