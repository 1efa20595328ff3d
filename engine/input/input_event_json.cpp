/*
 * Converts an InputRecord to one line of JSON and back, with one table of type names serving both
 * directions. The event's type decides which other fields are written or required. Reading checks
 * the frame, then the type, then the fields that type needs; the first check that fails sets the
 * error text and ends the parse. Nothing is kept between calls.
 */
#include "engine/input/input_event_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;  // lines read frame, type, then the rest

struct TypeName {
    InputEventType type;
    const char* name;
};
// Both directions search this table, so a new InputEventType needs a row: without one it is
// written with no "type" and can never be read back.
constexpr TypeName kTypes[] = {
    {InputEventType::Down, "down"},
    {InputEventType::Move, "move"},
    {InputEventType::Up, "up"},
    {InputEventType::KeyDown, "key_down"},
    {InputEventType::KeyUp, "key_up"},
    {InputEventType::ButtonDown, "button_down"},
    {InputEventType::ButtonUp, "button_up"},
};

// Whole pixel values are written as integers so files stay short and easy to edit.
OrderedJson Coord(float v) {
    // 270.0f is written as 270, while 276.5f stays a fraction. The finite and size tests come
    // before the cast, which is undefined for values int64_t cannot hold.
    if (std::isfinite(v) && v == std::round(v) && std::fabs(v) < 1e9f) return int64_t(v);
    return v;
}

bool ReadCoord(const Json& j, const char* key, float& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    double v = it->get<double>();
    // Checked as a double, before narrowing to float; `out` keeps its old value on failure.
    if (!std::isfinite(v) || std::fabs(v) > 1e7) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = float(v);
    return true;
}

// Both bounds are inclusive. A number written with a fraction, such as 12.0, counts as a float to
// the parser and is refused.
bool ReadInt(const Json& j, const char* key, int lo, int hi, int& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) {
        error = std::string("\"") + key + "\" must be an integer";
        return false;
    }
    int64_t v = it->get<int64_t>();
    if (v < lo || v > hi) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = int(v);
    return true;
}

}  // namespace

std::string ToJsonLine(const InputRecord& r) {
    const InputEvent& e = r.event;
    OrderedJson j = OrderedJson::object();
    j["frame"] = r.frame;
    for (auto& t : kTypes)
        if (t.type == e.type) j["type"] = t.name;
    switch (e.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            j["key"] = std::string(KeyName(e.key));
            break;
        case InputEventType::ButtonDown:
        case InputEventType::ButtonUp:
            j["button"] = e.button;
            j["x"] = Coord(e.pos.x);
            j["y"] = Coord(e.pos.y);
            break;
        default:
            j["x"] = Coord(e.pos.x);
            j["y"] = Coord(e.pos.y);
            // Left out when 0 because the reader then keeps InputEvent's default, which is also 0.
            if (e.finger != 0) j["finger"] = e.finger;
            break;
    }
    return j.dump();
}

bool ParseInputLine(const std::string& line, InputRecord& out, std::string& error) {
    // The false turns parser exceptions off, so malformed text comes back as a discarded value
    // instead of a throw.
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "expected one JSON object";
        return false;
    }
    // Filled locally and copied to `out` only after every check, so a refused line leaves the
    // caller's record as it was.
    InputRecord r;
    if (!ReadInt(j, "frame", 0, 1 << 30, r.frame, error)) return false;
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
        error = "\"type\" must be a string";
        return false;
    }
    bool known = false;
    for (auto& t : kTypes)
        if (t.name == type->get<std::string>()) {
            r.event.type = t.type;
            known = true;
        }
    if (!known) {
        error = "unknown type \"" + Log::Echo(type->get<std::string>()) + "\"";
        return false;
    }
    // The type is already set here, so IsKey and IsPointer can choose the fields to read.
    InputEvent& e = r.event;
    if (e.IsKey()) {
        auto key = j.find("key");
        if (key == j.end() || !key->is_string()) {
            error = "\"key\" must be a key name";
            return false;
        }
        auto k = KeyFromName(key->get<std::string>());
        if (!k) {
            error = "unknown key \"" + Log::Echo(key->get<std::string>()) + "\"";
            return false;
        }
        e.key = *k;
    } else {
        if (!ReadCoord(j, "x", e.pos.x, error) || !ReadCoord(j, "y", e.pos.y, error)) return false;
        if (e.IsPointer()) {
            if (j.contains("finger")) {
                // Only a move may carry -1, the hovering cursor; a down or up needs a finger from
                // 0 to 63.
                int lo = e.type == InputEventType::Move ? -1 : 0;
                if (!ReadInt(j, "finger", lo, 63, e.finger, error)) return false;
            }
        } else if (!ReadInt(j, "button", 1, 2, e.button, error)) {
            return false;
        }
    }
    out = r;
    return true;
}

}  // namespace engine
