#pragma once
// Orthographic size that keeps a design's visible width on any screen: a screen narrower than
// the design aspect sees more height, a wider one less.
namespace vcam {

// designOrthoSize × (designWidth / designHeight) / (screenWidth / screenHeight). A size or
// screen dimension that is not positive is logged and the design size is returned unchanged.
float FitOrthographicSize(float designOrthoSize, float designWidth, float designHeight,
                          float screenWidth, float screenHeight);

}  // namespace vcam
