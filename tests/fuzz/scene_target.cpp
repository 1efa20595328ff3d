// Templates, layouts and scenes are the same JSON trees: one input is tried as all of them.
#include <filesystem>
#include "engine/anim/install_anim.h"
#include "engine/core/core.h"
#include "engine/physics/install_physics.h"
#include "engine/render/install_render.h"
#include "engine/text/install_text.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

int SceneTarget(const uint8_t* data, size_t size) {
    // The static's initializer runs once per process, however many inputs follow, so the layers
    // are not installed again for each one.
    static const bool installed = [] {
        engine::InstallRender();
        engine::InstallText();
        engine::InstallAnim();
        engine::InstallPhysics();
        return true;
    }();
    (void)installed;
    FuzzFolder::Write("Resources/Fuzz.json", data, size);
    engine::Resources::SetRoot(FuzzFolder::Path() / "Resources");
    {
        // The inner block ends the engine's life, and with it this input's objects, before the
        // resource root goes back to the real assets. The reset matters because other targets and
        // tests can run in the same process.
        engine::Engine e;
        if (engine::GameObject* t = engine::Resources::LoadTemplate("Fuzz")) engine::Instantiate(t);
        engine::Resources::BuildScene("Fuzz");
        e.RunFrames(2, 0.02);
    }
    engine::Resources::SetRoot(std::filesystem::path(LINESWORD_ASSET_DIR) / "Resources");
    return 0;
}

}  // namespace fuzz
