#include <gtest/gtest.h>

#include "game/ui/framework/window_manager.h"
#include "game/window_catalog.h"
#include "tests/game/game_fixture.h"
#include "tests/game/log_capture.h"
#include "uikit/package.h"

using namespace game;

namespace {

class Catalog : public test::GameFixture {};

// Every row names a real package, and the window opens with its own class (a plain window
// base would mean the row and install.cpp disagree).
TEST_F(Catalog, EveryKnownWindowOpensFromItsPackageWithItsClass) {
    Boot(60);
    for (const WindowEntry& e : KnownWindows()) {
        SCOPED_TRACE(e.resName);
        UIBase* w = OpenKnownWindow(e.resName);
        ASSERT_TRUE(w);
        EXPECT_NE(typeid(*w), typeid(UIBase));
        // A package or resource that is not there would leave an empty stand-in pane.
        const uikit::UIPackage* pkg = uikit::UIPackage::GetByName(e.pkgName);
        ASSERT_TRUE(pkg);
        EXPECT_TRUE(pkg->FindComponent(e.resName));
        EXPECT_EQ(w->sortingOrder() / 100, LayerSortingOrder(e.layer) / 100);
        engine.RunFrames(40);
    }
}

TEST_F(Catalog, AnUnknownNameOpensNothingAndSaysWhatIsKnown) {
    Boot(10);
    test::LogCapture logs;
    EXPECT_EQ(OpenKnownWindow("NoSuchWnd"), nullptr);
    EXPECT_TRUE(logs.Count("no window named 'NoSuchWnd'") == 1);
    EXPECT_TRUE(logs.Count("GameCom") >= 1);
}

}  // namespace
