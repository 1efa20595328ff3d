/*
 * Fills a component from a JSON object by matching keys against the field table of its registered
 * type. Find looks the type up by name, then ReadFields runs the matching field readers, the
 * type's custom reader and last the "enabled" switch. Errors go to the FieldContext and reading
 * carries on, so one pass reports every bad key.
 */
#include "engine/core/component_registry.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

bool ComponentRegistry::ReadFields(const ComponentType& type, Component& c, const Json& j,
                                   FieldContext& ctx) const {
    bool ok = true;
    for (auto& [key, value] : j.items()) {
        if (key == "type" || key == "enabled") continue;
        const FieldInfo* field = nullptr;
        for (auto& f : type.fields)
            if (f.name == key) field = &f;
        if (!field) {
            // A custom reader gets the whole object, so an unmatched key may be meant for it and
            // is not reported here.
            if (!type.custom) {
                ctx.Fail("component '" + type.name + "' has no field '" + key + "'");
                ok = false;
            }
            continue;
        }
        if (!field->read(c, value, ctx)) {
            ctx.Fail("component '" + type.name + "': bad value for '" + key + "'");
            ok = false;
        }
    }
    if (type.custom && !type.custom(c, j, ctx)) ok = false;
    // Applied last, so whatever SetEnabled sets off finds the fields already set.
    if (j.contains("enabled")) {
        if (j["enabled"].is_boolean()) {
            c.SetEnabled(j["enabled"].get<bool>());
        } else {
            ctx.Fail("component '" + type.name + "': \"enabled\" must be true or false");
            ok = false;
        }
    }
    return ok;
}

}  // namespace engine
