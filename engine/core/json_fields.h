#pragma once
// Reading component fields from JSON. ReadField overloads cover numbers, bools, strings,
// enums (as ints), glm vectors ([x, y, ...]), quaternions (Euler degrees [x, y, z]), colours
// ([r, g, b, a] in 0..1 or "#rrggbb[aa]"), vectors of those, assets (a resource path string,
// loaded with Resources::Load<T>) and references inside the tree being built
// ({"ref": "Child/Path"}, resolved once the whole tree exists). A layer adds its own types by
// declaring a ReadField overload in its namespace or in engine. The JSON type is only declared
// here (the templates read through functions of json_fields.cpp): most files that register or
// read fields never look inside a value, and the whole library is a second of every compile.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/json_fwd.h"
#include "engine/core/material.h"

namespace engine {

class Resources;

// Context of one template or scene being built.
struct FieldContext {
    std::string file;  // for log lines
    // Resolves a reference path to an object of the tree being built; null when missing.
    std::function<GameObject*(const std::string& path)> resolve;
    // Run after the whole tree exists (reference fix-ups).
    std::vector<std::function<void()>> fixups;
    bool ok = true;
    void Fail(const std::string& what);
};

bool ReadField(const Json& j, bool& out, FieldContext& ctx);
bool ReadField(const Json& j, int& out, FieldContext& ctx);
bool ReadField(const Json& j, uint32_t& out, FieldContext& ctx);
bool ReadField(const Json& j, float& out, FieldContext& ctx);
bool ReadField(const Json& j, double& out, FieldContext& ctx);
bool ReadField(const Json& j, std::string& out, FieldContext& ctx);
bool ReadField(const Json& j, glm::vec2& out, FieldContext& ctx);
bool ReadField(const Json& j, glm::vec3& out, FieldContext& ctx);
bool ReadField(const Json& j, glm::vec4& out, FieldContext& ctx);
bool ReadField(const Json& j, glm::quat& out, FieldContext& ctx);
bool ReadColor(const Json& j, glm::vec4& out);

// What the templates below need to know of a value.
// An array's size; false with a log line for anything else.
bool ReadArraySize(const Json& j, size_t& n, FieldContext& ctx);
const Json& ArrayElement(const Json& j, size_t i);
// A field that names something by path: {"ref": "path"} for a reference, "path" for an asset.
// Null reads as no path; anything else fails with a log line.
enum class PathField { Null, Path, Bad };
PathField ReadRefPath(const Json& j, std::string& path, FieldContext& ctx);
PathField ReadAssetPath(const Json& j, std::string& path, FieldContext& ctx);

template <class E>
requires std::is_enum_v<E>
bool ReadField(const Json& j, E& out, FieldContext& ctx) {
    int v = 0;
    if (!ReadField(j, v, ctx)) return false;
    out = E(v);
    return true;
}

template <class T>
bool ReadField(const Json& j, std::vector<T>& out, FieldContext& ctx) {
    size_t n = 0;
    if (!ReadArraySize(j, n, ctx)) return false;
    // Sized first and filled in place: a reference element registers a fix-up that writes
    // to its slot after the tree is built, so the slots must not move.
    out.assign(n, T{});
    for (size_t i = 0; i < n; ++i)
        if (!ReadField(ArrayElement(j, i), out[i], ctx)) return false;
    return true;
}

// References: {"ref": "path"} resolved after the tree is built. GameObject, Transform, or any
// component type (the first of that type on the referenced object).
template <class T>
bool ReadField(const Json& j, Handle<T>& out, FieldContext& ctx) {
    std::string path;
    switch (ReadRefPath(j, path, ctx)) {
        case PathField::Null:
            out = nullptr;
            return true;
        case PathField::Bad:
            return false;
        case PathField::Path:
            break;
    }
    Handle<T>* target = &out;
    FieldContext* c = &ctx;
    ctx.fixups.push_back([target, path, c] {
        GameObject* g = c->resolve ? c->resolve(path) : nullptr;
        if (!g) {
            c->Fail("reference '" + path + "' names no object");
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            *target = Handle<T>(g);
        } else if constexpr (std::is_same_v<T, Transform>) {
            *target = Handle<T>(g->transform());
        } else {
            T* comp = g->GetComponent<T>();
            if (!comp) c->Fail("reference '" + path + "' has no such component");
            *target = Handle<T>(comp);
        }
    });
    return true;
}

// Assets by resource path.
template <class T>
std::shared_ptr<T> LoadAsset(const std::string& path);
template <class T>
bool ReadField(const Json& j, std::shared_ptr<T>& out, FieldContext& ctx) {
    std::string path;
    switch (ReadAssetPath(j, path, ctx)) {
        case PathField::Null:
            out.reset();
            return true;
        case PathField::Bad:
            return false;
        case PathField::Path:
            break;
    }
    out = LoadAsset<T>(path);
    if (!out) ctx.Fail("cannot load '" + path + "'");
    return out != nullptr;
}

}  // namespace engine
