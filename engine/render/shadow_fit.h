#pragma once
// Where a directional light's shadow map lies for one camera: an orthographic box along the
// light that holds what the camera sees of the scene (its view, cut at the shadow distance and
// to the bounds of what it draws) and, towards the light, whatever may shade it. Pure maths,
// so it is checked headless; the GL side only renders into the box it gives.
#include <array>
#include <glm/glm.hpp>

#include "engine/render/bounds.h"

namespace engine {

struct ShadowBox {
    bool valid = false;
    glm::mat4 view{1.0f};      // world to light space (x right, y up, z along the light)
    glm::mat4 viewProj{1.0f};  // world to the map's clip space (GL: -1..1 on every axis)
    glm::vec2 worldPerTexel{0.0f};
    // Light-space box: x, y across the map, z from the nearest caster to the farthest receiver.
    glm::vec3 min{0.0f}, max{0.0f};
};

// The light's frame for a light shining along `forward` (any length but zero).
glm::mat4 LightView(glm::vec3 forward);

// The eight corners of a camera's view between `nearDist` and `farDist` along its axis, from
// its inverse view-projection (GL clip space) and its near and far planes; perspective or not.
std::array<glm::vec3, 8> ViewSliceCorners(const glm::mat4& invViewProj, float nearPlane,
                                          float farPlane, float nearDist, float farDist);

// Fits the box around `receivers` (what the camera draws, already cut to its view slice) and
// snaps it to whole texels of a `mapSize` map, so a camera that moves does not make the edges
// of shadows crawl. Casters are taken in later with IncludeCaster (they only move the near
// side towards the light). Invalid for an empty or degenerate box.
ShadowBox FitShadowBox(glm::vec3 lightForward, const Bounds& receivers, int mapSize);

// True when `b` can throw a shadow into the box: it overlaps the box across the light and
// does not lie wholly beyond it. Widens the box's near side to hold it.
bool IncludeCaster(ShadowBox& box, const Bounds& b);

// Finishes the box after its casters are in: the projection from its light-space extent.
void FinishShadowBox(ShadowBox& box);

}  // namespace engine
