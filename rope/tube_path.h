#pragma once
// The centre line a rope tube is extruded along: the particle positions, smoothed.
#include <span>
#include <vector>

#include "engine/core/game_object.h"

namespace rope {

// Uniform Catmull-Rom through every point, with `subdivisions` extra points per segment
// (0 returns the points as they are). Consecutive duplicates are dropped first.
std::vector<engine::Vec3> SmoothPath(std::span<const engine::Vec3> points, int subdivisions);

}  // namespace rope
