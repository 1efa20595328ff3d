#pragma once
namespace engine {
// Delivers native-to-game messages each frame for the current engine. Starts no Java VM:
// that happens only when something makes an AndroidJavaObject. Safe to call again.
void InstallNative();
}  // namespace engine
