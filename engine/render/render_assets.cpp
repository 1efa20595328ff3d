/*
 * Turns JSON objects and PNG bytes into materials, meshes and textures. The three load functions
 * resolve a resource path, read its data and hand it to the matching parser or decoder, which can
 * also be called alone on data already in memory. JSON errors travel through a FieldContext: a
 * failed read returns false, the parser returns null, and the loader tests the context's ok flag
 * once more before it hands out the asset. Texture input is checked from file length to signature,
 * header size and decoded size, so each costlier step runs only on data that passed the cheaper
 * ones.
 */
#include "engine/render/render_assets.h"

#include <stb_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

// A missing key counts as success and leaves `out` as it was, so an optional list stays empty.
// False means the key was there but could not be read.
template <class T>
bool ReadArray(const Json& j, const char* key, std::vector<T>& out, FieldContext& ctx) {
    if (!j.contains(key)) return true;
    return ReadField(j[key], out, ctx);
}

}  // namespace

// A failure at any key returns null, so no half-filled material gets out. `name` is only the
// default: a "name" key in the object replaces it.
std::shared_ptr<Material> MaterialFromJson(const Json& j, const std::string& name,
                                           FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("a material must be a JSON object");
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = name;
    static const char* known[] = {"shader", "color",  "mainTexture", "renderQueue", "ints",
                                  "floats", "colors", "keywords",    "name"};
    // An unlisted key is logged but does not fail the material. A key newly read below must be
    // added to `known` too, or it would take effect and still be reported as ignored.
    for (auto& [key, value] : j.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) Log::Warn("asset '{}': material has no key '{}' (ignored)", ctx.file, key);
    }
    if (j.contains("name") && !ReadField(j["name"], m->name, ctx)) return nullptr;
    if (j.contains("shader") && !ReadField(j["shader"], m->shader, ctx)) return nullptr;
    if (j.contains("mainTexture") && !ReadField(j["mainTexture"], m->mainTexture, ctx))
        return nullptr;
    if (j.contains("renderQueue")) {
        // Read into a local first, so a value out of range never reaches the material: -1 and 5000
        // pass, 5001 fails.
        int q = -1;
        if (!ReadField(j["renderQueue"], q, ctx)) return nullptr;
        if (q < -1 || q > 5000) {
            ctx.Fail("render queue " + std::to_string(q) + " out of range -1..5000");
            return nullptr;
        }
        m->renderQueue = q;
    }
    if (j.contains("color")) {
        Color c;
        if (!ReadField(j["color"], c, ctx)) return nullptr;
        m->SetColor(c);
    }
    // Walks one optional object of property: value pairs, while `apply` reads each value as the
    // section's type and stores it. A missing section is a success; the first bad value ends the
    // walk.
    auto section = [&](const char* key, auto apply) {
        if (!j.contains(key)) return true;
        if (!j[key].is_object()) {
            ctx.Fail(std::string("\"") + key + "\" must be an object of property: value");
            return false;
        }
        for (auto& [prop, value] : j[key].items())
            if (!apply(prop, value)) return false;
        return true;
    };
    // The && chain stops at the first section that fails, so the later ones are not applied.
    bool ok = section("ints",
                      [&](const std::string& p, const Json& v) {
                          int x = 0;
                          if (!ReadField(v, x, ctx)) return false;
                          m->SetInt(p, x);
                          return true;
                      }) &&
              section("floats",
                      [&](const std::string& p, const Json& v) {
                          float x = 0;
                          if (!ReadField(v, x, ctx)) return false;
                          m->SetFloat(p, x);
                          return true;
                      }) &&
              section("colors", [&](const std::string& p, const Json& v) {
                  Color x;
                  if (!ReadField(v, x, ctx)) return false;
                  m->SetColor(p, x);
                  return true;
              });
    if (!ok) return nullptr;
    if (j.contains("keywords")) {
        std::vector<std::string> kws;
        if (!ReadField(j["keywords"], kws, ctx)) return nullptr;
        for (auto& k : kws) m->EnableKeyword(k);
    }
    return m;
}

// A "primitive" key selects a generated shape, and vertex data in the same object is then not
// read. Otherwise the arrays are read and checked in full before a Mesh is created.
std::shared_ptr<Mesh> MeshFromJson(const Json& j, const std::string& name, FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("a mesh must be a JSON object");
        return nullptr;
    }
    if (j.contains("primitive")) {
        std::string kind;
        if (!ReadField(j["primitive"], kind, ctx)) return nullptr;
        // Used inside argument lists, where a failed read cannot return from the whole function.
        // It yields the default instead and leaves the rejection to the ctx.ok test after the
        // branches.
        auto num = [&](const char* key, float def) {
            float v = def;
            if (j.contains(key) && !ReadField(j[key], v, ctx)) v = def;
            return v;
        };
        auto count = [&](const char* key, int def) {
            int v = def;
            if (j.contains(key) && !ReadField(j[key], v, ctx)) v = def;
            return v;
        };
        std::shared_ptr<Mesh> m;
        if (kind == "Box") {
            glm::vec3 size(1.0f);
            if (j.contains("size") && !ReadField(j["size"], size, ctx)) return nullptr;
            m = Mesh::Box(size);
        } else if (kind == "Sphere") {
            m = Mesh::Sphere(num("radius", 0.5f), count("segments", 24), count("rings", 16));
        } else if (kind == "Capsule") {
            m = Mesh::Capsule(num("radius", 0.5f), num("height", 2.0f), count("segments", 24),
                              count("rings", 8));
        } else if (kind == "Cylinder") {
            m = Mesh::Cylinder(num("radius", 0.5f), num("height", 2.0f), count("segments", 24));
        } else if (kind == "Plane") {
            glm::vec2 size(10.0f);
            if (j.contains("size") && !ReadField(j["size"], size, ctx)) return nullptr;
            m = Mesh::Plane(size, count("subdivisions", 1));
        } else if (kind == "Quad") {
            glm::vec2 size(1.0f);
            if (j.contains("size") && !ReadField(j["size"], size, ctx)) return nullptr;
            m = Mesh::Quad(size);
        } else if (kind == "Tube") {
            std::vector<glm::vec3> path;
            if (!ReadArray(j, "path", path, ctx)) return nullptr;
            m = Mesh::Tube(path, num("radius", 0.1f), count("sides", 8));
        } else if (kind == "Extrude") {
            std::vector<glm::vec2> outline;
            if (!ReadArray(j, "outline", outline, ctx)) return nullptr;
            m = Mesh::Extrude(outline, num("depth", 0.1f));
        } else {
            ctx.Fail("unknown primitive '" + kind + "'");
            return nullptr;
        }
        // Catches failures noted by `num` and `count`, which carried on with a default value.
        if (!ctx.ok) return nullptr;
        m->name = name.empty() ? kind : name;
        return m;
    }
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    if (!ReadArray(j, "vertices", v, ctx) || !ReadArray(j, "normals", n, ctx) ||
        !ReadArray(j, "uv", uv, ctx) || !ReadArray(j, "colors", colors, ctx))
        return nullptr;
    std::vector<std::vector<uint32_t>> subs;
    if (j.contains("submeshes")) {
        if (!ReadField(j["submeshes"], subs, ctx)) return nullptr;
    } else {
        std::vector<uint32_t> tris;
        if (!ReadArray(j, "triangles", tris, ctx)) return nullptr;
        // A flat "triangles" list becomes sub-mesh 0, so the checks below treat both layouts
        // alike. When "submeshes" is present, "triangles" is not read.
        subs.push_back(std::move(tris));
    }
    // An attribute is either absent (length 0) or has one entry per vertex: for 4 vertices, 0 or 4
    // normals pass and 3 fail.
    auto sameLength = [&](size_t m, const char* what) {
        if (m == 0 || m == v.size()) return true;
        ctx.Fail(std::string("mesh has ") + std::to_string(m) + " " + what + " for " +
                 std::to_string(v.size()) + " vertices");
        return false;
    };
    if (!sameLength(n.size(), "normals") || !sameLength(uv.size(), "uvs") ||
        !sameLength(colors.size(), "colours"))
        return nullptr;
    for (auto& s : subs) {
        // Three indices make a triangle: a length of 7 leaves 1 over and fails, while an empty
        // list passes.
        if (s.size() % 3 != 0) {
            ctx.Fail("triangle list length " + std::to_string(s.size()) +
                     " is not a multiple of 3");
            return nullptr;
        }
        // With 4 vertices the valid indices are 0 to 3. This has to run while `v` still holds the
        // vertices, before they are moved into the mesh.
        for (uint32_t i : s)
            if (i >= v.size()) {
                ctx.Fail("triangle index " + std::to_string(i) + " past " +
                         std::to_string(v.size()) + " vertices");
                return nullptr;
            }
    }
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->SetVertices(std::move(v));
    m->SetUV(std::move(uv));
    m->SetColors(std::move(colors));
    // An empty "submeshes" list still gives the mesh one sub-mesh.
    m->SetSubMeshCount(std::max<int>(1, int(subs.size())));
    for (size_t i = 0; i < subs.size(); ++i) m->SetTriangles(std::move(subs[i]), int(i));
    // Computed normals depend on positions and triangles, so this comes after both are set.
    if (n.empty()) {
        m->RecalculateNormals();
    } else {
        m->SetNormals(std::move(n));
    }
    return m;
}

// The file size bound of 64 MiB also keeps the int(size) casts below within range.
std::shared_ptr<Texture> TextureFromBytes(const std::string& name, const uint8_t* data,
                                          size_t size) {
    if (!data || size == 0 || size > kMaxTextureFileBytes) {
        Log::Warn("texture '{}': no data", name);
        return nullptr;
    }
    // The game ships PNG only; any other format stb could read is one more decoder to attack.
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test comes first, so memcmp never reads past a buffer shorter than the signature.
    if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature)) {
        Log::Warn("texture '{}': not a PNG file", name);
        return nullptr;
    }
    // The size from the header, before any pixel is decoded: a few hundred bytes may claim an
    // image of gigabytes.
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, int(size), &w, &h, &comp)) {
        Log::Warn("texture '{}': not a readable image ({})", name, stbi_failure_reason());
        return nullptr;
    }
    // Both bounds are needed: 16384 x 4096 is exactly the pixel limit and passes, while 16384 x
    // 16384 passes the side test and fails on the product.
    if (w < 1 || h < 1 || w > kMaxTextureSide || h > kMaxTextureSide ||
        int64_t(w) * h > kMaxTexturePixels) {
        Log::Warn("texture '{}': size {}x{} refused (at most {} a side, {} pixels)", name, w, h,
                  kMaxTextureSide, kMaxTexturePixels);
        return nullptr;
    }
    int dw = 0, dh = 0;
    // The last argument makes stb return four channels whatever the file holds, so a picture at
    // the pixel limit takes 256 MiB.
    stbi_uc* px = stbi_load_from_memory(data, int(size), &dw, &dh, &comp, 4);
    if (!px) {
        Log::Warn("texture '{}': not a readable image ({})", name, stbi_failure_reason());
        return nullptr;
    }
    // Stays null when the decoded size differs from the header, so both outcomes reach the single
    // stbi_image_free below.
    std::shared_ptr<Texture> t;
    if (dw == w && dh == h) {
        t = Texture::FromPixels(w, h, px);
        t->name = name;
        t->wrapMode = WrapMode::Repeat;
        t->mipmaps = true;
    } else {
        Log::Warn("texture '{}': decoded as {}x{}, its header says {}x{}", name, dw, dh, w, h);
    }
    stbi_image_free(px);
    return t;
}

// The resource path serves as the default material name; ctx.file names the file in messages.
std::shared_ptr<Material> LoadMaterialAsset(const std::string& path) {
    auto j = Resources::ReadJson(path);
    if (!j) return nullptr;
    FieldContext ctx;
    ctx.file = Resources::FileFor(path, ".json");
    auto m = MaterialFromJson(*j, path, ctx);
    return ctx.ok ? m : nullptr;
}

std::shared_ptr<Texture> LoadTextureAsset(const std::string& path) {
    auto file = Resources::FileFor(path, ".png");
    if (file.empty()) {
        Log::Warn("texture: refused resource path '{}'", path);
        return nullptr;
    }
    // The error_code overload reports a missing file through `ec` instead of throwing. `length`
    // means nothing until `ec` has been tested.
    std::error_code ec;
    const uintmax_t length = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        Log::Warn("texture: no image file for '{}'", path);
        return nullptr;
    }
    // A huge file is refused without being read.
    if (length > kMaxTextureFileBytes) {
        Log::Warn("texture '{}': a file of {} bytes refused", path, length);
        return nullptr;
    }
    std::vector<uint8_t> bytes(length);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(length));
    // Keeps only the bytes really read, in case the file became shorter after its size was taken.
    // An empty result is refused by TextureFromBytes.
    bytes.resize(size_t(in.gcount()));
    return TextureFromBytes(path, bytes.data(), bytes.size());
}

// Testing ctx.ok as well as the pointer drops a mesh whose parsing noted an error but still
// returned an object.
std::shared_ptr<Mesh> LoadMeshAsset(const std::string& path) {
    auto j = Resources::ReadJson(path);
    if (!j) return nullptr;
    FieldContext ctx;
    ctx.file = Resources::FileFor(path, ".json");
    auto m = MeshFromJson(*j, path, ctx);
    return ctx.ok ? m : nullptr;
}

}  // namespace engine
