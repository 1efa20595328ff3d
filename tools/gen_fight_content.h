#pragma once
// The fight's generated content: stickman fighters with bones and animation clips, their
// animator controllers, the track and enemy materials, the merge flash, and the fight arena
// laid into the game scene. Called by gen_content.
#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace fightgen {

using J = nlohmann::ordered_json;
using Writer = std::function<void(const std::string& path, const J& json)>;

// A position rounded to millimetres, so regenerated files keep their bytes.
inline J V(float x, float y, float z) {
    auto r = [](float v) { return std::round(v * 1000.0f) / 1000.0f; };
    return J::array({r(x), r(y), r(z)});
}
// A mesh filter of a built-in shape, with the shape's extra settings.
inline J Mesh(const std::string& prim, J extra = J::object()) {
    J m{{"primitive", prim}};
    for (auto& [k, v] : extra.items()) m[k] = v;
    return J{{"type", "MeshFilter"}, {"mesh", m}};
}
// A reference to an object of the same tree, by its path.
inline J Ref(const std::string& p) {
    return J{{"ref", p}};
}
inline J Renderer(const std::string& mat) {
    return J{{"type", "MeshRenderer"}, {"material", mat}};
}

// A one-shot burst of `count` particles from a small sphere, as both generators' effects use
// (the defaults are the balls' and the layouts' bursts).
inline J Burst(const std::string& color, int count, float speed, float size, float life,
               double radius = 0.1, double gravity = 0.5) {
    return J{{"type", "ParticleSystem"},   {"loop", false},
             {"playOnAwake", false},       {"duration", life},
             {"startLifetime", life},      {"startSpeed", speed},
             {"startSize", size},          {"startColor", color},
             {"rateOverTime", 0},          {"bursts", J::array({J{{"time", 0}, {"count", count}}})},
             {"shape", "Sphere"},          {"radius", radius},
             {"simulationSpace", "World"}, {"gravityModifier", gravity}};
}

void WriteFighters(const Writer& write);
void WriteFightAssets(const Writer& write);
// Blades JS_1..27 and hilts JB_1..27 with the grades' own variants (game/fight/sword_parts.h),
// richer the later the upgrade table (then the bosses) shows them, so a higher grade never
// shows a smaller or plainer part.
void WriteSwords(const Writer& write);
// Replaces the arena object "Fight" of `objects` (the scene's top-level list) by the fight
// arena and adds the fight's points; `x` is the arena's world x.
void LayFightArena(J& objects, float x);

}  // namespace fightgen
