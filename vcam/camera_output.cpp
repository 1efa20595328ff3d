#include "vcam/camera_output.h"

namespace vcam {

void ApplyLens(engine::GameObject& go, const LensSettings& lens) {
    (void)go;
    (void)lens;
}

}  // namespace vcam
