#pragma once
// Base of every UI object that game code may keep a Handle to (UI objects, controllers,
// transitions): it takes a slot in the running engine's object registry when constructed, and
// gives it back on Unregister() (disposal) or destruction, so handles read null from then on.
#include "engine/core/object.h"

namespace uikit {

class RegisteredObject : public engine::Object {
  public:
    RegisteredObject();
    ~RegisteredObject() override;
    RegisteredObject(const RegisteredObject&) = delete;
    RegisteredObject& operator=(const RegisteredObject&) = delete;

    // Handles to this object read null from now on; the memory stays until its owner frees it.
    void Unregister();
    bool isRegistered() const;

  private:
    engine::ObjectRegistry* registry_ = nullptr;
};

}  // namespace uikit
