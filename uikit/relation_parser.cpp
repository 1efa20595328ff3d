/*
 * Turns the JSON value into one pin per axis, using a separate name table for x and y.
 * ParseRelation turns away a value that is not an object, reports unknown keys, then has ReadAxis
 * fill each axis on its own, so a problem on one does not stop the other. Messages collect in one
 * vector that goes back to the caller.
 */
#include "uikit/relation_parser.h"

namespace uikit {
namespace {

struct PinName {
    const char* name;
    RelationPin pin;
};

constexpr PinName kXNames[] = {{"left", RelationPin::Start},
                               {"center", RelationPin::Center},
                               {"right", RelationPin::End},
                               {"stretch", RelationPin::Stretch}};
constexpr PinName kYNames[] = {{"top", RelationPin::Start},
                               {"middle", RelationPin::Center},
                               {"bottom", RelationPin::End},
                               {"stretch", RelationPin::Stretch}};

template <size_t N>
void ReadAxis(const nlohmann::json& j, const char* key, const PinName (&names)[N], RelationPin& out,
              std::vector<std::string>& problems) {
    // An absent key is fine and leaves `out` as it was. A null or a number is reported, since only
    // strings are looked up.
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string())
        for (const PinName& n : names)
            if (it->get_ref<const std::string&>() == n.name) {
                out = n.pin;
                return;
            }
    std::string list;
    // Built from the table used for the lookup, so the message names exactly what this axis
    // accepts.
    for (const PinName& n : names) list += std::string(list.empty() ? "" : " | ") + n.name;
    problems.push_back(std::string("'relations' '") + key + "' must be one of " + list);
}

}  // namespace

std::vector<std::string> ParseRelation(const nlohmann::json& value, Relation& out) {
    std::vector<std::string> problems;
    if (!value.is_object()) {
        problems.emplace_back(
            "'relations' must be an object such as {\"x\": \"center\", \"y\": "
            "\"bottom\"}");
        return problems;
    }
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.key() != "x" && it.key() != "y")
            problems.push_back("unknown field 'relations." + it.key() + "' (ignored)");
    ReadAxis(value, "x", kXNames, out.x, problems);
    ReadAxis(value, "y", kYNames, out.y, problems);
    return problems;
}

}  // namespace uikit
