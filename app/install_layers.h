#pragma once
namespace app {
// Installs every layer's component types and asset loaders, then the game's.
void InstallLayers();
}  // namespace app
