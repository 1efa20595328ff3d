/*
 * Turns JSON into keyframe curves and samples a list of keys at a given time. LoadResource reads
 * the file and passes it to FromJson, which sends each channel through the key and number readers;
 * the first bad value refuses the whole clip with a message naming the problem. Keys leave the
 * reader sorted by time, and both the interpolation and the default clip length depend on that
 * order.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

// A key's number: finite and of a sane size (a time or a coordinate).
bool ReadNumber(const Json& j, float& out) {
    // On failure out is left untouched. The size check is made on the double, before narrowing to
    // float.
    if (!j.is_number()) return false;
    double v = j.get<double>();
    if (!Finite(v) || std::fabs(v) > 1e9) return false;
    out = float(v);
    return true;
}

// Accepts either form of key. A failure may leave out partly filled, so the caller must discard
// it.
bool ReadKey(const Json& k, Keyframe& out) {
    if (k.is_array()) {  // [t, x, y, z]
        return k.size() == 4 && ReadNumber(k[0], out.time) && ReadNumber(k[1], out.value.x) &&
               ReadNumber(k[2], out.value.y) && ReadNumber(k[3], out.value.z);
    }
    if (!k.is_object() || !k.contains("t") || !k.contains("v")) return false;
    const Json& v = k["v"];
    return ReadNumber(k["t"], out.time) && v.is_array() && v.size() == 3 &&
           ReadNumber(v[0], out.value.x) && ReadNumber(v[1], out.value.y) &&
           ReadNumber(v[2], out.value.z);
}

bool ReadChannel(const Json& c, const char* key, std::vector<Keyframe>& out,
                 const std::string& where, std::string& error) {
    // A missing channel is valid and leaves its key list empty.
    if (!c.contains(key)) return true;
    const Json& keys = c[key];
    if (!keys.is_array()) {
        error = where + "." + key + " must be an array of keys";
        return false;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        Keyframe k;
        if (!ReadKey(keys[i], k) || k.time < 0) {
            error = where + "." + key + "[" + std::to_string(i) +
                    "] must be {\"t\": seconds >= 0, \"v\": [x, y, z]} or [t, x, y, z]";
            return false;
        }
        out.push_back(k);
    }
    // The stable sort keeps keys with equal times in file order, so two keys at one time make a
    // jump from the first value to the second.
    std::stable_sort(out.begin(), out.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return true;
}

}  // namespace

// With no keys the result is zero, for a scale channel too. Keys must be sorted by time.
Vec3 AnimationClip::Sample(const std::vector<Keyframe>& keys, float t) {
    if (keys.empty()) return Vec3(0.0f);
    // Times outside the keys hold the nearest end value; nothing is extrapolated.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. For a finite t the clamps above ensure that this key
    // exists and has one before it.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Keyframe& k) { return v < k.time; });
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    // Keys at 1 and 3 sampled at 1.5 give a weight of 0.25. The guard avoids dividing by zero.
    float w = span > 0 ? (t - lo->time) / span : 1.0f;
    return glm::mix(lo->value, hi->value, w);
}

// Returns null with error set when anything is malformed. Absent fields are allowed: a clip
// without curves has length 0 unless it gives its own.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, std::string name,
                                                       std::string& error) {
    if (!j.is_object()) {
        error = "a clip must be a JSON object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) {
            error = "\"loop\" must be true or false";
            return nullptr;
        }
        clip->loop = j["loop"].get<bool>();
    }
    if (j.contains("curves")) {
        const Json& curves = j["curves"];
        if (!curves.is_array()) {
            error = "\"curves\" must be an array";
            return nullptr;
        }
        for (size_t i = 0; i < curves.size(); ++i) {
            const Json& c = curves[i];
            std::string where = "curves[" + std::to_string(i) + "]";
            if (!c.is_object()) {
                error = where + " must be an object";
                return nullptr;
            }
            BoneCurve bc;
            if (c.contains("path")) {
                if (!c["path"].is_string()) {
                    error = where + ".path must be a string";
                    return nullptr;
                }
                bc.path = c["path"].get<std::string>();
            }
            if (!ReadChannel(c, "position", bc.position, where, error) ||
                !ReadChannel(c, "rotation", bc.rotation, where, error) ||
                !ReadChannel(c, "scale", bc.scale, where, error))
                return nullptr;
            clip->curves.push_back(std::move(bc));
        }
    }
    // Each channel is sorted, so its last key is its latest, and the default length is the latest
    // key over all curves.
    float last = 0;
    for (auto& c : clip->curves)
        for (auto* ch : {&c.position, &c.rotation, &c.scale})
            if (!ch->empty()) last = std::max(last, ch->back().time);
    clip->length = last;
    // A given length replaces the computed one and may be shorter or longer than the keys.
    if (j.contains("length")) {
        if (!ReadNumber(j["length"], clip->length) || clip->length < 0) {
            error = "\"length\" must be a number of seconds >= 0";
            return nullptr;
        }
    }
    return clip;
}

// Returns null both when the JSON can't be read and when the clip is refused; only a refusal is
// logged here.
std::shared_ptr<AnimationClip> AnimationClip::LoadResource(const std::string& path) {
    auto j = Resources::ReadJson(path);
    if (!j) return nullptr;
    std::string error;
    auto clip = FromJson(*j, path, error);
    if (!clip) Log::Warn("anim: clip '{}' refused: {}", path, error);
    return clip;
}

}  // namespace engine
