/*
 * Fetches the one ad facade from the engine's service registry.
 */
#include "game/bridge/sdk_manager.h"

namespace game {

SDKManager& SDKManager::Instance() {
    return engine::Engine::Get().Service<SDKManager>();
}

}  // namespace game
