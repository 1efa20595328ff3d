/*
 * Builds a shared AnimatorController from parsed JSON. FromJson fills each state in a local,
 * resolves its clip by resource path or inline, and appends it; the first malformed field drops
 * the whole controller, so a caller gets either a complete object or null with a reason.
 * LoadResource reads the JSON and passes it through FromJson. States are identified by their
 * position in the array, which follows the JSON order, and FindState serves both the duplicate
 * check during the loop and the default lookup after it.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

// Exact, case-sensitive linear search; the index returned is what defaultState stores, so
// reordering states would invalidate it.
int AnimatorController::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, std::string name,
                                                                 std::string& error) {
    // Requiring at least one state keeps the initial defaultState of 0 a valid index when the JSON
    // names no default.
    if (!j.is_object() || !j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        error = "a controller needs a non-empty \"states\" array";
        return nullptr;
    }
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name = std::move(name);
    const Json& states = j["states"];
    for (size_t i = 0; i < states.size(); ++i) {
        const Json& s = states[i];
        std::string where = "states[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            s["name"].get<std::string>().empty()) {
            error = where + " needs a \"name\"";
            return nullptr;
        }
        AnimatorState st;
        st.name = s["name"].get<std::string>();
        // The new state is not appended yet, so a match here can only be an earlier one.
        if (ctrl->FindState(st.name) >= 0) {
            error = "state \"" + st.name + "\" is defined twice";
            return nullptr;
        }
        if (s.contains("clip")) {
            const Json& c = s["clip"];
            if (c.is_string()) {
                // A path that does not load only costs this state its motion, while a malformed
                // inline clip below refuses the whole controller.
                st.clip = Resources::Load<AnimationClip>(c.get<std::string>());
                if (!st.clip)
                    Log::Warn("anim: state '{}' of '{}' has no motion: clip '{}' did not load",
                              st.name, ctrl->name, c.get<std::string>());
            } else if (c.is_object()) {
                std::string clipError;
                st.clip = AnimationClip::FromJson(c, st.name, clipError);
                if (!st.clip) {
                    error = where + ".clip: " + clipError;
                    return nullptr;
                }
            } else {
                error = where + ".clip must be a resource path or a clip object";
                return nullptr;
            }
        }
        // Set before "loop" is read so that an explicit value wins: a looping clip with "loop":
        // false gives a state that does not loop. Without a clip the default is false.
        st.loop = st.clip && st.clip->loop;
        if (s.contains("loop")) {
            if (!s["loop"].is_boolean()) {
                error = where + ".loop must be true or false";
                return nullptr;
            }
            st.loop = s["loop"].get<bool>();
        }
        if (s.contains("speed")) {
            const Json& sp = s["speed"];
            if (!sp.is_number() || !std::isfinite(sp.get<double>())) {
                error = where + ".speed must be a number";
                return nullptr;
            }
            st.speed = sp.get<float>();
        }
        if (s.contains("events")) {
            const Json& evs = s["events"];
            if (!evs.is_array()) {
                error = where + ".events must be an array";
                return nullptr;
            }
            for (size_t k = 0; k < evs.size(); ++k) {
                const Json& e = evs[k];
                std::string ew = where + ".events[" + std::to_string(k) + "]";
                if (!e.is_object() || !e.contains("normalizedTime") ||
                    !e["normalizedTime"].is_number() || !e.contains("message") ||
                    !e["message"].is_string()) {
                    error = ew + " needs \"normalizedTime\" and \"message\"";
                    return nullptr;
                }
                double t = e["normalizedTime"].get<double>();
                // Negated so that NaN, which fails both comparisons, is refused too; 0 and 1
                // themselves pass.
                if (!(t >= 0 && t <= 1)) {
                    error = ew + ".normalizedTime must be within 0..1";
                    return nullptr;
                }
                st.events.push_back({float(t), e["message"].get<std::string>()});
            }
            // Stable, so events at the same time keep their JSON order: A at 0.5, B at 0.2, C at
            // 0.5 becomes B, A, C.
            std::stable_sort(st.events.begin(), st.events.end(),
                             [](const AnimatorEvent& a, const AnimatorEvent& b) {
                                 return a.normalizedTime < b.normalizedTime;
                             });
        }
        ctrl->states.push_back(std::move(st));
    }
    // Looked up after the loop, so the default may name any state in the list. A value that is not
    // a string takes the same -1 path as an unknown name.
    if (j.contains("defaultState")) {
        const Json& d = j["defaultState"];
        int idx = d.is_string() ? ctrl->FindState(d.get<std::string>()) : -1;
        if (idx < 0) {
            error = "\"defaultState\" must name one of the states";
            return nullptr;
        }
        ctrl->defaultState = idx;
    }
    return ctrl;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadResource(const std::string& path) {
    auto j = Resources::ReadJson(path);
    if (!j) return nullptr;
    std::string error;
    auto ctrl = FromJson(*j, path, error);
    if (!ctrl) Log::Warn("anim: controller '{}' refused: {}", path, error);
    return ctrl;
}

}  // namespace engine
