/*
 * Reads typed values out of parsed JSON and reports what does not fit. The keyed readers look a
 * key up through Find, treat an absent one as success, and pass a present one to a type check such
 * as ToFloat or ToInt. The checks are silent and static; the keyed readers add the key's name and
 * send the message to Problem, which counts and logs it. Grouped readers such as Size, Aligns and
 * Fill are built from the same calls, so one bad field does not stop the next from being read.
 */
#include "uikit/json_reader.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace uikit {
namespace {

std::string Or(const std::string& s, const char* fallback) {
    return s.empty() ? fallback : s;
}

}  // namespace

void JsonReader::Problem(const JsonWhere& w, const std::string& what) {
    ++problems_;
    engine::Log::Warn("ui: package '{}', component '{}', child '{}': {}", pkg_,
                      Or(w.component, "-"), Or(w.child, "-"), what);
}

void JsonReader::CheckKeys(const Json& j, const JsonWhere& w,
                           std::span<const std::string_view> allowed) {
    // A value that is not an object has no keys to check and passes without a problem here.
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed)
            if (it.key() == a) known = true;
        if (!known) Problem(w, "unknown field '" + it.key() + "' (ignored)");
    }
}

// The key is noted before the lookup, so the noted set holds what the code asks for, whether or
// not the JSON has it.
bool JsonReader::Has(const Json& j, std::string_view key) {
    Note(key);
    return j.is_object() && j.contains(key);
}

// The pointer refers into `j` and is good only while `j` lives unchanged. Null means absent or not
// an object; a key holding JSON null still gives a pointer, which the type checks then refuse.
const Json* JsonReader::Find(const Json& j, const char* key) {
    Note(key);
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

bool JsonReader::ToFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // Tested as a double, before narrowing, since converting a value beyond float's range is
    // undefined. 1e39 is refused here.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = float(d);
    return true;
}

bool JsonReader::ToInt(const Json& v, int& out) {
    constexpr auto kMax = std::numeric_limits<int>::max();
    constexpr auto kMin = std::numeric_limits<int>::min();
    // Unsigned values go first because is_number_integer is true for them as well, and reading a
    // huge one as int64 could wrap: 18446744073709551615 would turn into -1 and pass the range
    // check below. 3000000000 is refused as above 2147483647.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > std::uint64_t(kMax)) return false;
        out = int(u);
        return true;
    }
    // A number written with a fraction, even 2.0, is stored as floating point and refused.
    if (!v.is_number_integer()) return false;
    auto i = v.get<std::int64_t>();
    if (i < kMin || i > kMax) return false;
    out = int(i);
    return true;
}

bool JsonReader::ToVec2(const Json& v, Vec2& out) {
    // Filled first and copied only on success, so [1, "x"] does not leave `out` with a new x and
    // its old y.
    Vec2 r;
    if (!v.is_array() || v.size() != 2 || !ToFloat(v[0], r.x) || !ToFloat(v[1], r.y)) return false;
    out = r;
    return true;
}

bool JsonReader::ToColor(const Json& v, Color& out) {
    // Numbers are checked here so that the engine's reader only sees ones that fit.
    if (v.is_array()) {
        float f;
        for (const Json& x : v)
            if (!ToFloat(x, f)) return false;
    }
    glm::vec4 c;
    if (!engine::ReadColor(v, c)) return false;
    out = c;
    return true;
}

// The index 2 and the string "2" give the same key, so callers compare text only. 2.5 gives an
// empty key.
std::string JsonReader::PageKey(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return v.dump();  // any size: a page it is not is found later
    return {};
}

bool JsonReader::Num(const Json& j, const char* key, float& out, const JsonWhere& w) {
    const Json* v = Find(j, key);
    if (!v) return true;
    if (!ToFloat(*v, out)) {
        Problem(w, std::string("'") + key + "' must be a number");
        return false;
    }
    return true;
}

bool JsonReader::Int(const Json& j, const char* key, int& out, const JsonWhere& w) {
    const Json* v = Find(j, key);
    if (!v) return true;
    if (!ToInt(*v, out)) {
        Problem(w, std::string("'") + key + "' must be a whole number that fits an int");
        return false;
    }
    return true;
}

bool JsonReader::Bool(const Json& j, const char* key, bool& out, const JsonWhere& w) {
    const Json* v = Find(j, key);
    if (!v) return true;
    if (!v->is_boolean()) {
        Problem(w, std::string("'") + key + "' must be true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool JsonReader::Str(const Json& j, const char* key, std::string& out, const JsonWhere& w) {
    const Json* v = Find(j, key);
    if (!v) return true;
    if (!v->is_string()) {
        Problem(w, std::string("'") + key + "' must be a string");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool JsonReader::V2(const Json& j, const char* key, Vec2& out, const JsonWhere& w,
                    bool allowScalar) {
    const Json* v = Find(j, key);
    if (!v) return true;
    float s;
    // With allowScalar, 2 is read as (2, 2). Anything that is not a fitting number falls through
    // to the pair check, which reports it.
    if (allowScalar && ToFloat(*v, s)) {
        out = Vec2(s);
        return true;
    }
    if (!ToVec2(*v, out)) {
        Problem(w, std::string("'") + key + "' must be [x, y]");
        return false;
    }
    return true;
}

bool JsonReader::Col(const Json& j, const char* key, Color& out, const JsonWhere& w) {
    const Json* v = Find(j, key);
    if (!v) return true;
    if (!ToColor(*v, out)) {
        Problem(w, std::string("'") + key + "' must be a colour (\"#rrggbb[aa]\" or [r, g, b, a])");
        return false;
    }
    return true;
}

void JsonReader::Scale9(const Json& j, std::optional<glm::vec4>& out, const JsonWhere& w) {
    const Json* s = Find(j, "scale9");
    if (!s) return;
    // Collects all four borders before `out` is touched, so a bad last entry cannot leave a
    // half-read set.
    glm::vec4 b;
    if (s->is_array() && s->size() == 4 && ToFloat((*s)[0], b.x) && ToFloat((*s)[1], b.y) &&
        ToFloat((*s)[2], b.z) && ToFloat((*s)[3], b.w))
        out = b;
    else
        Problem(w, "'scale9' must be [left, top, right, bottom]");
}

void JsonReader::Size(const Json& j, std::optional<Vec2>& out, const JsonWhere& w) {
    bool hasW = Has(j, "w"), hasH = Has(j, "h"), hasSize = Has(j, "size");
    if (!hasW && !hasH && !hasSize) return;
    // Starts at zero, so a lone "w" of 50 gives (50, 0). "size" is read last and overwrites both
    // parts, but a malformed one leaves what "w" and "h" gave.
    Vec2 s(0);
    Num(j, "w", s.x, w);
    Num(j, "h", s.y, w);
    V2(j, "size", s, w);
    // Negative parts are raised to zero: [-5, 20] becomes (0, 20). A key that is present but
    // malformed still sets `out`.
    out = glm::max(s, Vec2(0));
}

void JsonReader::Ease(const Json& j, engine::Ease& out, const JsonWhere& w, const char* problem) {
    const Json* v = Find(j, "ease");
    if (!v) return;
    // A value that is not a string becomes nullopt, so it shares the unknown name's path and the
    // caller's message.
    auto e = v->is_string() ? engine::EaseFromName(v->get<std::string>()) : std::nullopt;
    if (e)
        out = *e;
    else
        Problem(w, problem);
}

void JsonReader::Aligns(const Json& j, AlignType& align, VertAlignType& valign,
                        const JsonWhere& w) {
    Enum(j, "align", align, w,
         {{"left", AlignType::Left}, {"center", AlignType::Center}, {"right", AlignType::Right}});
    Enum(j, "valign", valign, w,
         {{"top", VertAlignType::Top},
          {"middle", VertAlignType::Middle},
          {"bottom", VertAlignType::Bottom}});
}

void JsonReader::Fill(const Json& j, FillMethod& method, FillOrigin& origin, float& amount,
                      const JsonWhere& w) {
    Enum(j, "fillMethod", method, w,
         {{"none", FillMethod::None},
          {"horizontal", FillMethod::Horizontal},
          {"vertical", FillMethod::Vertical}});
    Enum(j, "fillOrigin", origin, w,
         {{"left", FillOrigin::Left},
          {"right", FillOrigin::Right},
          {"top", FillOrigin::Top},
          {"bottom", FillOrigin::Bottom}});
    // The amount is stored as read, without clamping; only its type and float range are checked.
    Num(j, "fillAmount", amount, w);
}

engine::TexturePtr JsonReader::Texture(const std::string& path, const JsonWhere& w) {
    auto tex = engine::Resources::Load<engine::Texture>(path);
    // The null pointer is still returned after the report, so callers must handle a missing
    // texture.
    if (!tex) Problem(w, "texture '" + path + "' cannot be loaded; drawn as a solid");
    return tex;
}

}  // namespace uikit
