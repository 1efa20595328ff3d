#pragma once
// Writing a lens to the real camera of an object (the only place vcam touches the renderer).
#include "engine/core/game_object.h"
#include "vcam/camera_state.h"

namespace vcam {

// Sets field of view, orthographic size and clip planes of the Camera on `go`; no Camera, no
// change.
void ApplyLens(engine::GameObject& go, const LensSettings& lens);

}  // namespace vcam
