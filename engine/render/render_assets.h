#pragma once
// Assets of the render layer read from files under the resource root:
//   Material  "<path>.json": {"shader": "Standard", "color": [r, g, b, a] or "#rrggbb",
//             "mainTexture": "Textures/x", "renderQueue": -1, "ints": {"_ZWrite": 1},
//             "floats": {"_Mode": 0}, "colors": {"_MainTex_ST": [1, 1, 0, 0]},
//             "keywords": ["_ALPHABLEND_ON"]}
//   Texture   "<path>.png", RGBA (PNG only: what the game ships).
//   Mesh      "<path>.json": {"vertices": [[x, y, z]...], "triangles": [...] or
//             "submeshes": [[...], [...]], "uv", "normals" (computed when missing), "colors"}
//             or a procedural shape {"primitive": "Box" | "Sphere" | "Capsule" | "Cylinder" |
//             "Plane" | "Quad" | "Tube" | "Extrude", with its parameters: "size", "radius",
//             "height", "segments", "rings", "subdivisions", "path", "sides", "outline",
//             "depth"}.
// Malformed files give one log line naming the file and a null asset.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/json_fwd.h"
#include "engine/core/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

std::shared_ptr<Material> MaterialFromJson(const Json& j, const std::string& name,
                                           FieldContext& ctx);
std::shared_ptr<Mesh> MeshFromJson(const Json& j, const std::string& name, FieldContext& ctx);
// Bounds of a texture file, checked from its header before any pixel is decoded.
inline constexpr int kMaxTextureSide = 16384;
inline constexpr int64_t kMaxTexturePixels = int64_t(8192) * 8192;
inline constexpr size_t kMaxTextureFileBytes = size_t(64) << 20;
// Decodes PNG bytes; null plus one log line when they are not a PNG, claim a size past the
// bounds, or do not decode to the size they claim.

std::shared_ptr<Texture> TextureFromBytes(const std::string& name, const uint8_t* data,
                                          size_t size);

std::shared_ptr<Material> LoadMaterialAsset(const std::string& path);
std::shared_ptr<Texture> LoadTextureAsset(const std::string& path);
std::shared_ptr<Mesh> LoadMeshAsset(const std::string& path);

}  // namespace engine
