/*
 * Asks the current engine for its NativeMessageDelivery service, and does nothing without an
 * engine.
 */
#include "engine/native/install_native.h"

#include "engine/native/native_messages.h"

namespace engine {

void InstallNative() {
    if (Engine* e = Engine::Current()) e->Service<NativeMessageDelivery>();
}

}  // namespace engine
