#pragma once
// The fight's generated content: stickman fighters with bones and animation clips, their
// animator controllers, the track and enemy materials, the merge flash, and the fight arena
// laid into the game scene. Called by gen_content.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace fightgen {

using J = nlohmann::ordered_json;
using Writer = std::function<void(const std::string& path, const J& json)>;

void WriteFighters(const Writer& write);
void WriteFightAssets(const Writer& write);
// Blades JS_1..27 and hilts JB_1..27, richer the later the upgrade table (then the bosses) uses
// them, so a higher grade never shows a plainer part.
void WriteSwords(const Writer& write);
// Replaces the arena object "Fight" of `objects` (the scene's top-level list) by the fight
// arena and adds the fight's points; `x` is the arena's world x.
void LayFightArena(J& objects, float x);

}  // namespace fightgen
