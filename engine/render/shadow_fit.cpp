/*
 * Fits an orthographic shadow map around what a camera sees, in the light's own axes. FitShadowBox
 * sets a square from the receivers, IncludeCaster then stretches it towards the light for each
 * caster that matters, and FinishShadowBox must come last because only it builds viewProj. An
 * invalid box passes through the later steps unchanged.
 */
#include "engine/render/shadow_fit.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Transforms all eight corners, bits 0 to 2 of i picking max or min on x, y and z, because a
// rotated box can have its extremes at any of them.
void LightSpaceExtent(const glm::mat4& view, const Bounds& b, glm::vec3& mn, glm::vec3& mx) {
    mn = glm::vec3(1e30f);
    mx = glm::vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        glm::vec3 c(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                    i & 4 ? b.max().z : b.min().z);
        glm::vec3 p(view * glm::vec4(c, 1.0f));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
}

}  // namespace

glm::mat4 LightView(glm::vec3 forward) {
    glm::vec3 f = glm::normalize(forward);
    // A nearly vertical light would make the cross product with world up collapse, so z serves as
    // up instead.
    glm::vec3 up = std::abs(f.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::vec3 x = glm::normalize(glm::cross(up, f));
    glm::vec3 y = glm::cross(f, x);
    glm::mat4 m(1.0f);
    // The axes go in as rows, which makes this the inverse rotation. There is no translation, so
    // light-space z is the distance along the light's direction from the world origin.
    for (int i = 0; i < 3; ++i) {
        m[i][0] = x[i];
        m[i][1] = y[i];
        m[i][2] = f[i];
    }
    return m;
}

// Corners 0 to 3 lie at nearDist and 4 to 7 at farDist, with bit 0 choosing right and bit 1 top.
std::array<glm::vec3, 8> ViewSliceCorners(const glm::mat4& invViewProj, float nearPlane,
                                          float farPlane, float nearDist, float farDist) {
    std::array<glm::vec3, 8> out{};
    auto unproject = [&](float x, float y, float z) {
        glm::vec4 p = invViewProj * glm::vec4(x, y, z, 1.0f);
        return glm::vec3(p) / p.w;
    };
    for (int i = 0; i < 4; ++i) {
        float x = i & 1 ? 1.0f : -1.0f, y = i & 2 ? 1.0f : -1.0f;
        glm::vec3 n = unproject(x, y, -1.0f), f = unproject(x, y, 1.0f);
        // View depth grows linearly along the segment from the near to the far point, for
        // perspective rays as for parallel ones.
        float span = farPlane - nearPlane;
        // With planes at 1 and 101, a slice from 1 to 36 gives a = 0 and b = 0.35. A zero span
        // falls back to the whole segment.
        float a = span > 0 ? (nearDist - nearPlane) / span : 0.0f;
        float b = span > 0 ? (farDist - nearPlane) / span : 1.0f;
        out[size_t(i)] = n + (f - n) * a;
        out[size_t(i) + 4] = n + (f - n) * b;
    }
    return out;
}

ShadowBox FitShadowBox(glm::vec3 lightForward, const Bounds& receivers, int mapSize) {
    ShadowBox box;
    if (receivers.empty() || mapSize < 1 || glm::length(lightForward) < 1e-6f) return box;
    box.view = LightView(lightForward);
    LightSpaceExtent(box.view, receivers, box.min, box.max);
    glm::vec2 size(box.max - box.min);
    // Written as a negated test so that NaN sizes are rejected too.
    if (!(size.x > 1e-4f && size.y > 1e-4f) || !std::isfinite(size.x) || !std::isfinite(size.y))
        return box;
    // A square of whole texels: the texel size depends only on the box's size, rounded up to
    // a power-of-two step, and its corner sits on the texel grid.
    float side = std::max(size.x, size.y) * 1.02f;
    // Steps are eighths of a power of two: a 10 by 6 box gives 10.2, then 2^3.375, about 10.37.
    // Small size changes mostly keep the same texel size.
    side = std::exp2(std::ceil(std::log2(side) * 8.0f) / 8.0f);
    float texel = side / float(mapSize);
    glm::vec2 centre = (glm::vec2(box.min) + glm::vec2(box.max)) * 0.5f;
    // Snapping makes the map move by whole texels as the camera moves, which keeps shadow edges
    // from shimmering.
    glm::vec2 lo = glm::floor((centre - side * 0.5f) / texel) * texel;
    box.min.x = lo.x;
    box.min.y = lo.y;
    box.max.x = lo.x + side;
    box.max.y = lo.y + side;
    box.worldPerTexel = glm::vec2(texel);
    box.valid = true;
    return box;
}

bool IncludeCaster(ShadowBox& box, const Bounds& b) {
    if (!box.valid || b.empty()) return false;
    glm::vec3 mn, mx;
    LightSpaceExtent(box.view, b, mn, mx);
    if (mx.x < box.min.x || mn.x > box.max.x || mx.y < box.min.y || mn.y > box.max.y) return false;
    // Wholly beyond the farthest receiver, so its shadow falls on nothing in the box.
    if (mn.z > box.max.z) return false;
    // Only the near end moves; x and y stay fixed to preserve the texel grid.
    box.min.z = std::min(box.min.z, mn.z);
    return true;
}

void FinishShadowBox(ShadowBox& box) {
    if (!box.valid) return;
    // A little room on both ends so the nearest caster and the farthest receiver stay inside.
    float pad = std::max(0.05f, (box.max.z - box.min.z) * 0.01f);
    // Left-handed to match LightView, where depth grows along +z. A depth of 20 is padded by 0.2
    // at each end, a depth of 3 by the 0.05 minimum.
    glm::mat4 proj = glm::orthoLH_NO(box.min.x, box.max.x, box.min.y, box.max.y, box.min.z - pad,
                                     box.max.z + pad);
    box.viewProj = proj * box.view;
}

}  // namespace engine
