#pragma once
// States by name, each playing one clip at a speed, with events at normalized times.
//
// JSON (a resource such as "Anim/Man/controller"):
//   {"defaultState": "idel",
//    "states": [{"name": "idel", "clip": "Anim/Man/idel", "loop": true},
//               {"name": "Attack_danji", "clip": {...inline clip...}, "speed": 1.5,
//                "events": [{"normalizedTime": 0.4, "message": "OnStrike"}]}]}
// "defaultState" defaults to the first state; a state's "loop" defaults to its clip's. A clip
// that cannot be loaded leaves its state without motion (length 1 s) and logs one line.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

struct AnimatorEvent {
    float normalizedTime = 0;  // 0..1, fires once per loop
    std::string message{};     // sent to the object's scripts with GameObject::SendMessage
};

struct AnimatorState {
    std::string name{};
    std::shared_ptr<AnimationClip> clip{};
    float speed = 1.0f;
    bool loop = false;
    std::vector<AnimatorEvent> events{};  // sorted by normalizedTime

    // Seconds of one pass; a state without motion counts as one second so its normalized
    // time still grows.
    float length() const { return clip && clip->length > 0 ? clip->length : 1.0f; }
};

struct AnimatorController {
    std::string name{};
    std::vector<AnimatorState> states{};
    int defaultState = 0;

    int FindState(std::string_view name) const;  // -1 when missing

    static std::shared_ptr<AnimatorController> FromJson(const Json& j, std::string name,
                                                        std::string& error);
    static std::shared_ptr<AnimatorController> LoadResource(const std::string& path);
};

}  // namespace engine
