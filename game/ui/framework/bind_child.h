#pragma once
// Looking up a window's children by name, as its BindSome does. A missing child or one of
// another kind gives a null handle (the toolkit has logged which).
#include <string_view>

#include "engine/core/object.h"
#include "uikit/gcomponent.h"

namespace game {

template <class T>
engine::Handle<T> BindChild(uikit::GComponent* parent, std::string_view name) {
    uikit::GObject* o = parent ? parent->GetChild(name) : nullptr;
    return engine::Handle<T>(dynamic_cast<T*>(o));
}

inline uikit::GComponent* ChildCom(uikit::GComponent* parent, std::string_view name) {
    uikit::GObject* o = parent ? parent->GetChild(name) : nullptr;
    return o ? o->asCom() : nullptr;
}

}  // namespace game
