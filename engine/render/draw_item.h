#pragma once
// What renderers hand to the renderer for one camera: a mesh range, a material, a matrix.
// Pointers in here are valid while the camera is being drawn, not longer.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;

struct DrawContext {
    const Camera* camera = nullptr;
    glm::vec3 cameraPosition{0.0f};
    glm::quat cameraRotation{1, 0, 0, 0};
    glm::vec3 cameraForward{0, 0, 1};
    bool orthographic = false;
};

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    int subMesh = 0;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    int sortingOrder = 0;  // within one queue, lower first
    // Double-sided geometry such as text quads.
    bool cullBack = true;
    // Opaque draws throw shadows into a light's shadow map; lit ones may be shaded by them.
    bool castShadows = true;
    bool receiveShadows = true;
    // Used instead of the material's main texture (glyph atlases, generated images).
    std::shared_ptr<Texture> texture;
};

}  // namespace engine
