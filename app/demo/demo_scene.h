#pragma once
// The engine demo scene: lit shapes turning, a looping sparkle, a world-space title, and on
// every mouse press (or touch) a particle burst where the pointer is plus a click sound.
// Builds into the current scene; works headless too (nothing is drawn, nothing is heard).
void BuildDemoScene();
