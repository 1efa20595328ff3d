#pragma once
// Axis-aligned box by centre and half extents. A default box is empty (negative extents) until
// something is encapsulated.
#include <algorithm>
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{-1.0f};  // half size; negative = empty

    static Bounds FromMinMax(glm::vec3 mn, glm::vec3 mx) {
        return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
    }
    bool empty() const { return extents.x < 0 || extents.y < 0 || extents.z < 0; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    void Encapsulate(glm::vec3 p) {
        if (empty()) {
            center = p;
            extents = glm::vec3(0.0f);
            return;
        }
        *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
    }
    void Encapsulate(const Bounds& b) {
        if (b.empty()) return;
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    bool Contains(glm::vec3 p) const {
        glm::vec3 d = glm::abs(p - center);
        return !empty() && d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // The box around this one after an affine transform.
    Bounds Transformed(const glm::mat4& m) const {
        if (empty()) return *this;
        glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
        glm::vec3 e(0.0f);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
        return {c, e};
    }
};

}  // namespace engine
