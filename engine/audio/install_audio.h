#pragma once
namespace engine {
// Registers AudioSource and AudioListener for JSON templates and the AudioClip loader
// (resource paths such as "Audios/ui_click", WAV first, then OGG). Safe to call again.
void InstallAudio();
}  // namespace engine
