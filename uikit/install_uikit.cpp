/*
 * Runs the engine's render install, then its text install, on each call.
 */
#include "uikit/install_uikit.h"

#include "engine/render/install_render.h"
#include "engine/text/install_text.h"

namespace uikit {

void InstallUikit() {
    engine::InstallRender();
    engine::InstallText();
}

}  // namespace uikit
