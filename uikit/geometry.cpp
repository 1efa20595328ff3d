/*
 * Inverts and builds the 2D transforms of the UI tree, treating a near-zero or non-finite
 * determinant as having no inverse.
 */
#include "uikit/geometry.h"

#include <cmath>

namespace uikit {

bool Affine2::Invertible() const {
    float det = Determinant();
    return std::isfinite(det) && std::fabs(det) > 1e-12f;
}

Affine2 Affine2::Inverse() const {
    float det = Determinant();
    if (!Invertible()) return {0, 0, 0, 0, 0, 0};
    float inv = 1.0f / det;
    Affine2 r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the translation through the inverted linear part: with scale 2 and tx 10, x = 3 maps
    // to 16, and 16 * 0.5 - 5 gives 3 again.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2 Affine2::Rotate(float degrees) {
    if (degrees == 0) return {};
    float r = glm::radians(degrees);
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

}  // namespace uikit
