// Content scale: the 1080 x 1920 design fits the screen by width or height, whichever keeps
// all of it visible; the root's size is the screen over the scale.
#include <gtest/gtest.h>

#include "ui_test_env.h"

namespace uitest {
namespace {

using namespace uikit;

using ContentScaleTest = UiTest;

TEST_F(ContentScaleTest, ThreeScreens) {
    struct Case {
        int w, h;
        float scale;
        Vec2 rootSize;
    };
    const Case cases[] = {
        {540, 960, 0.5f, {1080, 1920}},      // the desktop window: the design's own shape
        {1080, 1440, 0.75f, {1440, 1920}},   // wider than the design: matched by height
        {720, 1600, 0.6667f, {1080, 2400}},  // taller: matched by width
    };
    for (const auto& c : cases) {
        engine::Screen::SetResolution(c.w, c.h);
        root().SyncScreen();
        EXPECT_NEAR(root().contentScaleFactor(), c.scale, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(root().width(), c.rootSize.x, 0.5) << c.w << "x" << c.h;
        EXPECT_NEAR(root().height(), c.rootSize.y, 0.5) << c.w << "x" << c.h;
        // Screen pixels and root units convert both ways.
        Vec2 corner = root().ScreenToRoot({float(c.w), float(c.h)});
        EXPECT_NEAR(corner.x, root().width(), 0.5);
        EXPECT_NEAR(corner.y, root().height(), 0.5);
    }
}

TEST_F(ContentScaleTest, FollowsTheScreenAtTheNextUpdateAndKeepsFullScreenPanes) {
    GComponent* pane = Create("TestWnd");
    pane->MakeFullScreen();
    root().AddChild(pane);
    EXPECT_EQ(pane->size(), Vec2(1080, 1920));
    engine::Screen::SetResolution(1080, 1440);
    Frames(1);
    EXPECT_NEAR(root().contentScaleFactor(), 0.75f, 1e-4);
    EXPECT_EQ(pane->size(), root().size());
    // An explicit size ends following.
    pane->SetSize(100, 100);
    engine::Screen::SetResolution(540, 960);
    Frames(1);
    EXPECT_EQ(pane->size(), Vec2(100, 100));
}

TEST_F(ContentScaleTest, TouchesArriveInRootUnits) {
    engine::Screen::SetResolution(540, 960);
    root().SyncScreen();
    GComponent* layers = Create("Layers");
    root().AddChild(layers);
    // Screen pixel (125, 125) from the top is root (250, 250): the panel's inner graph.
    GObject* hit = root().ObjectUnderPoint({125, 125});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "inner");
    int clicks = 0;
    hit->onClick.Add([&] { ++clicks; });
    // Engine input is bottom-left based: y = 960 - 125.
    root().DispatchPointer(PointerKind::Down, {125, 835});
    root().DispatchPointer(PointerKind::Up, {125, 835});
    EXPECT_EQ(clicks, 1);
    // A point of a child in global and root terms.
    GObject* inner = layers->GetChildByPath("panel.inner");
    EXPECT_EQ(inner->LocalToRoot({0, 0}), Vec2(200, 200));
    EXPECT_EQ(inner->LocalToGlobal({0, 0}), Vec2(100, 100));
    EXPECT_EQ(inner->GlobalToLocal({100, 100}), Vec2(0, 0));
}

}  // namespace
}  // namespace uitest
