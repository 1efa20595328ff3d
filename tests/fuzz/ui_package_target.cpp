#include "engine/core/core.h"
#include "engine/render/screen.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_targets.h"
#include "uikit/uikit.h"

namespace fuzz {

int UiPackageTarget(const uint8_t* data, size_t size) {
    FuzzFolder::Write("UI/Fuzz.json", data, size);
    engine::Resources::SetRoot(FuzzFolder::Path() / "Resources");
    {
        engine::Engine e;
        engine::Screen::SetResolution(1080, 1920);
        uikit::UIPackage::SetRoot(FuzzFolder::Path());
        // A package may name another's resources.
        uikit::UIPackage::AddPackage("FixturePackage");
        uikit::GRoot::Get().SetContentScaleFactor(1080, 1920);
        if (uikit::UIPackage* pkg = uikit::UIPackage::AddPackage("Fuzz")) {
            for (const std::string& res : pkg->componentNames())
                if (uikit::GObject* o = uikit::UIPackage::CreateObject("Fuzz", res))
                    uikit::GRoot::Get().AddChild(o);
        }
        e.RunFrames(2, 0.02);
    }
    engine::Resources::SetRoot(std::filesystem::path(LINESWORD_ASSET_DIR) / "Resources");
    return 0;
}

}  // namespace fuzz
