/*
 * Loads the input as a UI package, then creates each component it names, puts it under the root
 * and drives it with indices in and out of range. Two frames then run, so that transitions started
 * on the way get time to advance.
 */
#include <filesystem>
#include "engine/core/core.h"
#include "engine/render/screen.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_targets.h"
#include "uikit/uikit.h"

namespace fuzz {
namespace {

// Every controller page (and the indices either side of the pages), every transition, a few
// list sizes: the package's numbers become indices here.
void Exercise(uikit::GObject* o, int depth) {
    uikit::GComponent* com = o ? o->asCom() : nullptr;
    // Ends the walk at null objects and plain leaves; the depth limit bounds the work on deeply
    // nested packages.
    if (!com || depth > 8) return;
    for (int c = 0; c < com->numControllers(); ++c) {
        uikit::Controller* ctrl = com->GetControllerAt(c);
        // With two pages this selects -1, 0, 1 and 2, so both ends are overstepped by one.
        for (int page = -1; page <= ctrl->pageCount(); ++page) ctrl->SetSelectedIndex(page);
        ctrl->SetSelectedPage("no such page");
    }
    for (int t = 0; t < com->numTransitions(); ++t) com->GetTransitionAt(t)->Play();
    if (auto* list = dynamic_cast<uikit::GList*>(com)) {
        // Grows the list, empties it, then asks for a negative count.
        list->SetNumItems(3);
        list->SetNumItems(0);
        list->SetNumItems(-1);
    }
    for (int i = 0; i < com->numChildren(); ++i) Exercise(com->GetChildAt(i), depth + 1);
}

}  // namespace

int UiPackageTarget(const uint8_t* data, size_t size) {
    FuzzFolder::Write("UI/Fuzz.json", data, size);
    engine::Resources::SetRoot(FuzzFolder::Path() / "Resources");
    {
        engine::Engine e;
        engine::Screen::SetResolution(1080, 1920);
        // The package root is set after the engine is made, because it belongs to that engine and
        // goes with it.
        uikit::UIPackage::SetRoot(FuzzFolder::Path());
        // A package may name another's resources.
        uikit::UIPackage::AddPackage("FixturePackage");
        uikit::GRoot::Get().SetContentScaleFactor(1080, 1920);
        if (uikit::UIPackage* pkg = uikit::UIPackage::AddPackage("Fuzz")) {
            for (const std::string& res : pkg->componentNames())
                if (uikit::GObject* o = uikit::UIPackage::CreateObject("Fuzz", res)) {
                    uikit::GRoot::Get().AddChild(o);
                    Exercise(o, 0);
                }
        }
        e.RunFrames(2, 0.02);
    }
    engine::Resources::SetRoot(std::filesystem::path(LINESWORD_ASSET_DIR) / "Resources");
    return 0;
}

}  // namespace fuzz
