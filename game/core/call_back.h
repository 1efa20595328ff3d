#pragma once
// A listener bound to an object and one of its methods. Two callbacks are equal when both the
// object and the method are the same, so a freshly bound callback unsubscribes an earlier one.
// A callback bound to an engine object (a script, a window) also carries that object's id: it
// is not called once the object is gone, even if it never unsubscribed, and it never equals a
// callback of a new object that happens to live at the same address.
#include <functional>
#include <string>
#include <typeinfo>

#include "engine/core/member_key.h"
#include "game/core/type_name.h"
#include "game/core/value.h"

namespace game {

class CallBack {
  public:
    CallBack() = default;

    template <class T>
    static CallBack Bind(T* target, void (T::*method)(const Values&)) {
        CallBack cb;
        cb.key_ = engine::MemberKey::Of(target, method);
        cb.invoke_ = [target, method](const Values& p) { (target->*method)(p); };
        cb.name_ = TypeName(typeid(T));
        return cb;
    }

    // False once the bound engine object is gone.
    bool Alive() const { return key_.Alive(); }
    void operator()(const Values& p) const {
        if (invoke_ && Alive()) invoke_(p);
    }
    bool operator==(const CallBack& o) const { return key_ == o.key_; }
    // Stable text form: the bound type's name.
    const std::string& ToString() const { return name_; }

  private:
    engine::MemberKey key_;
    std::function<void(const Values&)> invoke_;
    std::string name_;
};

}  // namespace game
