#include "uikit/registered_object.h"

namespace uikit {

RegisteredObject::RegisteredObject() {
    registry_ = engine::ObjectRegistry::Current();
    if (registry_) registry_->Add(this);
}

RegisteredObject::~RegisteredObject() {
    Unregister();
}

void RegisteredObject::Unregister() {
    // A registry that is no longer current belongs to an engine that is gone or shutting down.
    if (registry_ && engine::ObjectRegistry::Current() == registry_ && isRegistered())
        registry_->Remove(Id());
    registry_ = nullptr;
}

bool RegisteredObject::isRegistered() const {
    return registry_ && engine::ObjectRegistry::Current() == registry_ &&
           registry_->Lookup(Id()) == this;
}

}  // namespace uikit
