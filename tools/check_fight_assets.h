#pragma once
// The fight's part of check_assets: fighters with their bones, animator states and children,
// every sword part with its effects and the upgrade order of their richness, the fight scene
// objects and materials, and the HUD package. Run after the game scene is loaded.
#include <functional>
#include <string>

namespace checkfight {

using Need = std::function<bool(bool ok, const std::string& what)>;
void Check(const Need& need);

}  // namespace checkfight
