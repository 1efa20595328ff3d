#pragma once
// Assets of the render layer read from files under the resource root:
//   Material  "<path>.json": {"shader": "Standard", "color": [r, g, b, a] or "#rrggbb",
//             "mainTexture": "Textures/x", "renderQueue": -1, "ints": {"_ZWrite": 1},
//             "floats": {"_Mode": 0}, "colors": {"_MainTex_ST": [1, 1, 0, 0]},
//             "keywords": ["_ALPHABLEND_ON"]}
//   Texture   "<path>.png" (or .jpg), RGBA.
//   Mesh      "<path>.json": {"vertices": [[x, y, z]...], "triangles": [...] or
//             "submeshes": [[...], [...]], "uv", "normals" (computed when missing), "colors"}
//             or a procedural shape {"primitive": "Box" | "Sphere" | "Capsule" | "Cylinder" |
//             "Plane" | "Quad" | "Tube" | "Extrude", with its parameters: "size", "radius",
//             "height", "segments", "rings", "subdivisions", "path", "sides", "outline",
//             "depth"}.
// Malformed files give one log line naming the file and a null asset.
#include <memory>
#include <string>

#include "engine/core/json_fields.h"
#include "engine/core/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

std::shared_ptr<Material> MaterialFromJson(const Json& j, const std::string& name,
                                           FieldContext& ctx);
std::shared_ptr<Mesh> MeshFromJson(const Json& j, const std::string& name, FieldContext& ctx);
// Decodes PNG / JPEG bytes; null plus a log line when they are not an image.
std::shared_ptr<Texture> TextureFromBytes(const std::string& name, const uint8_t* data,
                                          size_t size);

std::shared_ptr<Material> LoadMaterialAsset(const std::string& path);
std::shared_ptr<Texture> LoadTextureAsset(const std::string& path);
std::shared_ptr<Mesh> LoadMeshAsset(const std::string& path);

}  // namespace engine
