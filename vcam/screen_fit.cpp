/*
 * Converts a design's orthographic size for another screen aspect.
 */
#include "vcam/screen_fit.h"

#include <cmath>

#include "engine/core/log.h"

namespace vcam {

float FitOrthographicSize(float designOrthoSize, float designWidth, float designHeight,
                          float screenWidth, float screenHeight) {
    // The finite test also turns away infinity, which would pass the comparison alone.
    auto ok = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (!ok(designWidth) || !ok(designHeight) || !ok(screenWidth) || !ok(screenHeight)) {
        engine::Log::Warn("screen fit: sizes must be positive (design {}x{}, screen {}x{})",
                          designWidth, designHeight, screenWidth, screenHeight);
        return designOrthoSize;
    }
    // Size 5 designed at 1600x800 becomes 5 * 2 / 1 = 10 on a square screen.
    return (designOrthoSize * (designWidth / designHeight)) / (screenWidth / screenHeight);
}

}  // namespace vcam
