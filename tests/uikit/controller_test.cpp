// Controllers switch pages; gears make children follow (visibility, position, look).
#include <gtest/gtest.h>

#include "ui_test_env.h"

namespace uitest {
namespace {

using namespace uikit;

using ControllerTest = UiTest;

TEST_F(ControllerTest, PagesSwitchVisibilityAndPositions) {
    GComponent* wnd = Create("TestWnd");
    Controller* c1 = wnd->GetController("c1");
    ASSERT_NE(c1, nullptr);
    GObject* onA = wnd->GetChild("onA");
    GObject* mover = wnd->GetChild("mover");
    EXPECT_EQ(c1->selectedIndex(), 0);
    EXPECT_EQ(c1->selectedPage(), "a");
    EXPECT_TRUE(onA->internalVisible());
    EXPECT_TRUE(onA->visible());
    EXPECT_EQ(mover->xy(), Vec2(10, 20));

    int changes = 0;
    // Added after the window is built, so the count covers only the page changes made below.
    c1->onChanged.Add([&] { ++changes; });
    c1->SetSelectedPage("b");
    EXPECT_EQ(c1->selectedIndex(), 1);
    EXPECT_EQ(c1->previousIndex(), 0);
    EXPECT_FALSE(onA->internalVisible());
    EXPECT_TRUE(onA->visible());  // the gear hides it, its own flag stays
    EXPECT_EQ(mover->xy(), Vec2(500, 600));
    EXPECT_EQ(changes, 1);

    c1->SetSelectedIndex(1);  // the same page: nothing
    EXPECT_EQ(changes, 1);

    c1->SetSelectedIndex(0);
    EXPECT_TRUE(onA->internalVisible());
    EXPECT_EQ(mover->xy(), Vec2(10, 20));
}

// The position is kept per page: moving the object while "b" is shown replaces b's (500, 600) with
// (700, 800), and a's (10, 20) is untouched.
TEST_F(ControllerTest, ACodeChangeBecomesThePagesValue) {
    GComponent* wnd = Create("TestWnd");
    Controller* c1 = wnd->GetController("c1");
    GObject* mover = wnd->GetChild("mover");
    c1->SetSelectedPage("b");
    mover->SetXY(700, 800);
    c1->SetSelectedPage("a");
    EXPECT_EQ(mover->xy(), Vec2(10, 20));
    c1->SetSelectedPage("b");
    EXPECT_EQ(mover->xy(), Vec2(700, 800));
}

TEST_F(ControllerTest, BadPagesAreLoggedAndIgnored) {
    GComponent* wnd = Create("TestWnd");
    Controller* c1 = wnd->GetController("c1");
    int before = Problems();
    c1->SetSelectedIndex(5);
    c1->SetSelectedPage("zzz");
    // One problem line for each rejected call, the index out of range and the unknown page name;
    // neither moves the selection off page 0.
    EXPECT_EQ(Problems() - before, 2);
    EXPECT_EQ(c1->selectedIndex(), 0);
}

TEST_F(ControllerTest, ButtonStatesAndCheckMode) {
    GButton* sw = UIPackage::CreateObject("FixturePackage", "Switch")->asButton();
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->mode(), ButtonMode::Check);
    Controller* state = sw->GetController("button");
    Controller* c1 = sw->GetController("c1");
    EXPECT_EQ(state->selectedPage(), "up");
    EXPECT_EQ(c1->pageCount(), 2);
    // The knob follows c1, not the "button" controller, and moves at once, before the switch is
    // under the root.
    c1->SetSelectedIndex(1);
    EXPECT_EQ(sw->GetChild("knob")->xy(), Vec2(60, 0));

    root().AddChild(sw);
    int changed = 0;
    sw->onChanged.Add([&] { ++changed; });
    // Pointer down alone already shows the "down" page. The click completes on release, and the
    // pair together raises onChanged once.
    Press({10, 10});
    EXPECT_EQ(state->selectedPage(), "down");
    Release({10, 10});
    EXPECT_TRUE(sw->selected());
    EXPECT_EQ(state->selectedPage(), "down");  // a selected check button shows down
    EXPECT_EQ(changed, 1);
    // The second tap toggles the check button back, so its look returns to "up".
    Tap({10, 10});
    EXPECT_FALSE(sw->selected());
    EXPECT_EQ(state->selectedPage(), "up");
}

TEST_F(ControllerTest, LookGearFollowsTheButtonState) {
    GComponent* wnd = Create("TestWnd");
    root().AddChild(wnd);
    GButton* btn = wnd->GetChildByPath("AnimCom.Get_Btn")->asButton();
    GObject* bg = btn->GetChild("bgImg");
    EXPECT_FLOAT_EQ(bg->alpha(), 1.0f);
    // The button sits inside AnimCom, so its own position is not in root units; half its size
    // taken through LocalToRoot gives the point to press.
    Vec2 centre = btn->LocalToRoot(btn->size() * 0.5f);
    Press(centre);
    EXPECT_FLOAT_EQ(bg->alpha(), 0.5f);
    Release(centre);
    EXPECT_FLOAT_EQ(bg->alpha(), 1.0f);
}

TEST_F(ControllerTest, RadioButtonsFollowARelatedController) {
    auto* bar = New<GComponent>();
    bar->SetSize(400, 100);
    Controller* tab = bar->AddController("tab", {"a", "b"});
    auto make = [&](const char* page, float x) {
        auto* b = New<GButton>();
        b->SetName(page);
        b->SetSize(100, 100);
        b->SetXY(x, 0);
        bar->AddChild(b);
        // The button gets only the controller's name, and its parent is its one link to bar, so it
        // is added to bar first.
        b->SetRelatedController("tab", page);
        return b;
    };
    GButton* a = make("a", 0);
    GButton* b = make("b", 200);
    // No mode was set by hand: relating a button to a controller page makes it a radio button. The
    // controller starts on "a", so that button is selected without a click.
    EXPECT_EQ(a->mode(), ButtonMode::Radio);
    EXPECT_TRUE(a->selected());
    EXPECT_FALSE(b->selected());
    root().AddChild(bar);
    // Button b covers x 200 to 300 and y 0 to 100, so this point lies inside it and clear of a.
    Tap({250, 50});
    EXPECT_EQ(tab->selectedPage(), "b");
    EXPECT_TRUE(b->selected());
    EXPECT_FALSE(a->selected());
    // From code: the controller moves the selection, FireClick runs a click's state change.
    tab->SetSelectedIndex(0);
    EXPECT_TRUE(a->selected());
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    // The click from code runs the onClick listeners and also moves the controller from "a" back
    // to "b", with no pointer event.
    b->FireClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(tab->selectedPage(), "b");
}

}  // namespace
}  // namespace uitest
