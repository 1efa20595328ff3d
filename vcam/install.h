#pragma once
namespace vcam {

// Registers the JSON-constructible camera components (VirtualCamera, CameraBrain,
// ImpulseSource, ImpulseListener). Safe to call more than once.
void InstallVcam();

}  // namespace vcam
