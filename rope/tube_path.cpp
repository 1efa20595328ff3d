/*
 * Drops repeated points, then emits each segment's start followed by evenly spaced curve samples,
 * and closes with the last point.
 */
#include "rope/tube_path.h"

#include <algorithm>
#include <glm/glm.hpp>

namespace rope {

std::vector<engine::Vec3> SmoothPath(std::span<const engine::Vec3> points, int subdivisions) {
    std::vector<engine::Vec3> p;
    p.reserve(points.size());
    for (auto& v : points)
        if (p.empty() || glm::distance(p.back(), v) > 1e-6f) p.push_back(v);
    subdivisions = std::clamp(subdivisions, 0, 16);
    if (p.size() < 3 || subdivisions == 0) return p;
    std::vector<engine::Vec3> out;
    out.reserve((p.size() - 1) * size_t(subdivisions + 1) + 1);
    const size_t n = p.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // An end segment lacks an outer neighbour, so its own end point stands in.
        engine::Vec3 p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1];
        engine::Vec3 p3 = p[std::min(i + 2, n - 1)];
        out.push_back(p1);
        for (int k = 1; k <= subdivisions; ++k) {
            // t stays strictly between 0 and 1, so no point is emitted twice: 3 subdivisions give
            // 0.25, 0.5 and 0.75, and 4 points become 13.
            float t = float(k) / float(subdivisions + 1);
            float t2 = t * t, t3 = t2 * t;
            out.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t +
                                  (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                  (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
        }
    }
    out.push_back(p.back());
    return out;
}

}  // namespace rope
