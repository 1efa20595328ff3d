#pragma once
// Transform keyframes per bone, the bone named by its path relative to the animator's object
// ("" is the object itself, "Body/ArmL" a descendant). Rotations are keyed as Euler degrees and
// interpolated per component, so a key from 0 to 360 spins a full turn. Keys are linear;
// before the first key the first value holds, after the last the last.
//
// JSON (resource path "Anim/Man/idel" is Anim/Man/idel.json):
//   {"length": 1.0, "loop": true,
//    "curves": [{"path": "Body/ArmL",
//                "position": [{"t": 0, "v": [0, 1, 0]}, {"t": 1, "v": [0, 1.2, 0]}],
//                "rotation": [[0, 0, 0, 0], [0.5, 0, 0, 90]],     // compact: [t, x, y, z]
//                "scale": []}]}
// "length" defaults to the last key's time; "loop" to false.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json_fwd.h"
#include "engine/core/math.h"

namespace engine {

struct Keyframe {
    float time = 0;
    Vec3 value{0.0f};
};

struct BoneCurve {
    std::string path{};
    std::vector<Keyframe> position{}, rotation{},
        scale{};  // each sorted by time; empty = not animated
};

struct AnimationClip {
    std::string name{};
    float length = 0;
    bool loop = false;
    std::vector<BoneCurve> curves{};

    static Vec3 Sample(const std::vector<Keyframe>& keys, float t);

    // Null with `error` set when the description is malformed.
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, std::string name,
                                                   std::string& error);
    // The Resources loader; logs one line and returns null for a missing or malformed file.
    static std::shared_ptr<AnimationClip> LoadResource(const std::string& path);
};

}  // namespace engine
