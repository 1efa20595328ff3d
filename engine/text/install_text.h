#pragma once
namespace engine {

// Registers WorldText for JSON templates ("text", "fontSize", "characterSize", "color",
// "anchor" ("UpperLeft" ... "LowerRight" or 0..8), "alignment" ("Left" | "Center" | "Right"),
// "lineSpacing", "billboard", "font", "materials") and installs the render layer too.
// Safe to call more than once.
void InstallText();

}  // namespace engine
