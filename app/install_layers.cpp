/*
 * Calls each layer's installer in turn, the engine modules first, then uikit, rope and vcam, and
 * the game last. Run does this before it loads any scene.
 */
#include "app/install_layers.h"

#include "engine/anim/install_anim.h"
#include "engine/audio/install_audio.h"
#include "engine/native/install_native.h"
#include "engine/physics/install_physics.h"
#include "engine/render/install_render.h"
#include "engine/text/install_text.h"
#include "game/install.h"
#include "rope/install.h"
#include "uikit/install_uikit.h"
#include "vcam/install.h"

namespace app {

void InstallLayers() {
    engine::InstallRender();
    engine::InstallText();
    engine::InstallAudio();
    engine::InstallAnim();
    engine::InstallPhysics();
    engine::InstallNative();
    uikit::InstallUikit();
    rope::InstallRope();
    vcam::InstallVcam();
    game::InstallGame();
}

}  // namespace app
