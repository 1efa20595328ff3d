#pragma once
// The shape a child gives when it masks its parent's content: a graph's rectangle, rounded
// rectangle or ellipse (an empty graph: its box), an image's box (rounded like a solid image;
// the texture's pixels are not looked at).
#include <vector>

#include "uikit/geometry.h"
#include "uikit/mask_clip.h"

namespace uikit {

class GObject;

// Whether `obj` is of a kind that can mask.
bool CanMask(const GObject& obj);
// The mask's shape on screen, where `parentMatrix` maps its parent's space to screen pixels.
// A hidden mask child gives an empty shape.
ScreenMask MaskOnScreen(const GObject& mask, const Affine2& parentMatrix, bool reversed);
// Whether a point of the mask's parent space lies inside the shape (false when hidden).
bool MaskShapeContains(const GObject& mask, Vec2 parentLocal);

}  // namespace uikit
