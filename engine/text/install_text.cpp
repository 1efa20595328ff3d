/*
 * Makes world-space text loadable from JSON templates. Simple members are bound as fields and the
 * string goes through a setter, while enum names, sorting order and materials are read in a custom
 * step that reports trouble through the FieldContext. A bad key there fails the whole step but
 * does not stop the later keys from being read.
 */
#include "engine/text/install_text.h"

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/resources.h"
#include "engine/render/install_render.h"
#include "engine/text/world_text.h"

namespace engine {
namespace {

// Reads an enum given by name or by number. The position in `names` becomes the enum value, so the
// list must keep the enumerators' order: "Center" in the alignment list gives 1. A missing key
// counts as success, and `out` changes only when a value is accepted.
template <class E>
bool ReadNamed(const Json& j, const char* key, std::initializer_list<const char*> names, E& out,
               FieldContext& ctx) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    int i = 0;
    if (v.is_string()) {
        for (const char* n : names) {
            if (v.get<std::string>() == n) {
                out = E(i);
                return true;
            }
            ++i;
        }
        ctx.Fail(std::string("unknown ") + key + " '" + v.get<std::string>() + "'");
        return false;
    }
    if (!ReadField(v, i, ctx)) return false;
    if (i < 0 || i >= int(names.size())) {
        ctx.Fail(std::string(key) + " " + std::to_string(i) + " out of range");
        return false;
    }
    out = E(i);
    return true;
}

}  // namespace

void InstallText() {
    InstallRender();
    ComponentRegistry::Get()
        .Register<WorldText>("WorldText")
        .Setter<std::string>("text", [](WorldText& t, const std::string& s) { t.SetText(s); })
        .Field("fontSize", &WorldText::fontSize)
        .Field("characterSize", &WorldText::characterSize)
        .Field("color", &WorldText::color)
        .Field("lineSpacing", &WorldText::lineSpacing)
        .Field("billboard", &WorldText::billboard)
        .Field("font", &WorldText::font)
        .Custom([](WorldText& t, const Json& j, FieldContext& ctx) {
            bool ok =
                ReadNamed(j, "anchor",
                          {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                           "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"},
                          t.anchor, ctx);
            // ReadNamed stands left of && so that alignment is still read, and its error reported,
            // after anchor has failed.
            ok = ReadNamed(j, "alignment", {"Left", "Center", "Right"}, t.alignment, ctx) && ok;
            if (j.contains("sortingOrder") && !ReadField(j["sortingOrder"], t.sortingOrder, ctx))
                ok = false;
            if (j.contains("materials")) {
                // Filled locally first, so a failed read never reaches SetMaterials.
                std::vector<MaterialPtr> mats;
                if (ReadField(j["materials"], mats, ctx)) {
                    t.SetMaterials(std::move(mats));
                } else {
                    ok = false;
                }
            }
            return ok;
        });
}

}  // namespace engine
