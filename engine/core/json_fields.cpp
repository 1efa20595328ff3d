/*
 * Converts JSON values into typed component fields, checking type and range before a value is
 * accepted. The scalar and vector readers funnel through Number and Floats, and a rejected value
 * goes to FieldContext::Fail, which logs it and marks the whole build as failed. ReadColor is the
 * exception: it reports by return value alone and leaves logging to its caller. Reference and
 * asset readers only extract a path here; the templates in the header resolve or load it.
 */
#include "engine/core/json_fields.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

// Nothing here sets ok back to true, so one bad field marks the build even if later fields read
// well.
void FieldContext::Fail(const std::string& what) {
    ok = false;
    Log::Warn("asset '{}': {}", file, what);
}

namespace {
bool Number(const Json& j, double& out, FieldContext& ctx) {
    if (!j.is_number()) {
        ctx.Fail("expected a number, got " + j.dump());
        return false;
    }
    out = j.get<double>();
    // NaN compares false against both bounds in the integer readers below and would reach their
    // casts, so it has to be stopped here.
    if (!std::isfinite(out)) {
        ctx.Fail("number is not finite");
        return false;
    }
    return true;
}

// Writes through out as it goes, relying on glm keeping a vector's components next to each other.
// A bad element leaves the earlier ones written, so out counts only when the result is true.
template <int N>
bool Floats(const Json& j, float* out, FieldContext& ctx) {
    if (!j.is_array() || j.size() != N) {
        ctx.Fail("expected an array of " + std::to_string(N) + " numbers, got " + j.dump());
        return false;
    }
    for (int i = 0; i < N; ++i) {
        double d;
        if (!Number(j[i], d, ctx)) return false;
        out[i] = float(d);
    }
    return true;
}
}  // namespace

bool ReadField(const Json& j, bool& out, FieldContext& ctx) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    // Only integers pass: 1 reads as true, but 1.0 is a floating-point value to the library and
    // fails.
    if (j.is_number_integer()) {
        out = j.get<double>() != 0;  // any integer: an int cast would read 2^32 as false
        return true;
    }
    ctx.Fail("expected true or false, got " + j.dump());
    return false;
}
bool ReadField(const Json& j, int& out, FieldContext& ctx) {
    double d;
    if (!Number(j, d, ctx)) return false;
    // Checked before the cast, since converting an out-of-range double to int is undefined. A
    // double holds each 32-bit integer exactly, so nothing is lost on the way; a fraction is cut
    // toward zero, 2.7 giving 2.
    if (d < -2147483648.0 || d > 2147483647.0) {
        ctx.Fail("integer out of range: " + j.dump());
        return false;
    }
    out = int(d);
    return true;
}
bool ReadField(const Json& j, uint32_t& out, FieldContext& ctx) {
    double d;
    if (!Number(j, d, ctx)) return false;
    if (d < 0 || d > 4294967295.0) {
        ctx.Fail("unsigned integer out of range: " + j.dump());
        return false;
    }
    out = uint32_t(d);
    return true;
}
bool ReadField(const Json& j, float& out, FieldContext& ctx) {
    double d;
    if (!Number(j, d, ctx)) return false;
    out = float(d);
    return true;
}
bool ReadField(const Json& j, double& out, FieldContext& ctx) {
    return Number(j, out, ctx);
}
bool ReadField(const Json& j, std::string& out, FieldContext& ctx) {
    if (!j.is_string()) {
        ctx.Fail("expected a string, got " + j.dump());
        return false;
    }
    out = j.get<std::string>();
    return true;
}
bool ReadField(const Json& j, glm::vec2& out, FieldContext& ctx) {
    return Floats<2>(j, &out.x, ctx);
}
bool ReadField(const Json& j, glm::vec3& out, FieldContext& ctx) {
    return Floats<3>(j, &out.x, ctx);
}
bool ReadField(const Json& j, glm::vec4& out, FieldContext& ctx) {
    // A string is taken as a colour. An array needs exactly four numbers here, although ReadColor
    // by itself also takes three.
    if (j.is_string()) {
        if (ReadColor(j, out)) return true;
        ctx.Fail("bad colour " + j.dump());
        return false;
    }
    return Floats<4>(j, &out.x, ctx);
}
bool ReadField(const Json& j, glm::quat& out, FieldContext& ctx) {
    // Read into a temporary, so a bad array leaves the quaternion as it was.
    Vec3 e;
    if (!Floats<3>(j, &e.x, ctx)) return false;
    out = EulerToQuat(e);
    return true;
}

bool ReadColor(const Json& j, glm::vec4& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& v : j)
            if (!v.is_number()) return false;
        // Array components are used as given, neither scaled nor clamped; three of them get alpha
        // 1.
        out = glm::vec4(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                        j.size() == 4 ? j[3].get<float>() : 1.0f);
        return true;
    }
    if (!j.is_string()) return false;
    std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // Alpha starts at 255, so "#rrggbb" comes out opaque.
    unsigned v[4] = {0, 0, 0, 255};
    // "#ff8000" has 7 characters, so three pairs are read: 255, 128 and 0, giving about (1, 0.5,
    // 0, 1) after the division. Nine characters give a fourth pair for alpha.
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        char buf[3] = {s[1 + i * 2], s[2 + i * 2], 0};
        char* end = nullptr;
        unsigned long x = std::strtoul(buf, &end, 16);
        // strtoul stops at the first character it cannot use, so a pair such as "0g" ends early
        // and is refused.
        if (end != buf + 2) return false;
        v[i] = unsigned(x);
    }
    out = glm::vec4(v[0], v[1], v[2], v[3]) / 255.0f;
    return true;
}

bool ReadArraySize(const Json& j, size_t& n, FieldContext& ctx) {
    if (!j.is_array()) {
        ctx.Fail("expected an array");
        return false;
    }
    n = j.size();
    return true;
}
// j must be an array and i below the size from ReadArraySize, because the const operator[] does
// not check. The reference points into j and lives no longer than it.
const Json& ArrayElement(const Json& j, size_t i) {
    return j[i];
}

// path is written only when the result is PathField::Path; null is a valid way to say that nothing
// is referenced.
PathField ReadRefPath(const Json& j, std::string& path, FieldContext& ctx) {
    if (j.is_null()) return PathField::Null;
    // The order matters: indexing a const object with a missing key is undefined, so contains must
    // come before j["ref"].
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        ctx.Fail("expected {\"ref\": \"path\"}");
        return PathField::Bad;
    }
    path = j["ref"].get<std::string>();
    return PathField::Path;
}
PathField ReadAssetPath(const Json& j, std::string& path, FieldContext& ctx) {
    if (j.is_null()) return PathField::Null;
    if (!j.is_string()) {
        ctx.Fail("expected a resource path");
        return PathField::Bad;
    }
    path = j.get<std::string>();
    return PathField::Path;
}

}  // namespace engine
