#pragma once
namespace uikit {

// Makes sure what the UI toolkit loads through the engine can be loaded: the render layer's
// texture loader and the text layer. Safe to call more than once; the UI service calls it when
// it starts.
void InstallUikit();

}  // namespace uikit
