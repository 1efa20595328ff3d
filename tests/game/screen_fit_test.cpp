// The game's windows on the shapes of today's phones and tablets (headless): full-screen
// overlays cover the whole screen, touches reach the touch window everywhere outside the home
// bar's controls, and the settings dialog sits in the middle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/screen.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/game_com.h"
#include "game/ui/screens/setting_wnd.h"
#include "game/ui/screens/touch_wnd.h"
#include "tests/game/game_fixture.h"
#include "uikit/gbutton.h"
#include "uikit/gcomponent.h"
#include "uikit/ggraph.h"
#include "uikit/groot.h"

using namespace game;

namespace {

struct Screen {
    const char* name;
    int w, h;
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

class ScreenFit : public test::GameFixture, public ::testing::WithParamInterface<Screen> {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::SetResolution(GetParam().w, GetParam().h);
        Boot(60);  // past the transition overlay
        home = dynamic_cast<GameCom*>(WindowManager::Instance().GetWndByResName("GameCom"));
        touch = dynamic_cast<TouchWnd*>(WindowManager::Instance().GetWndByResName("TouchWnd"));
        ASSERT_TRUE(home && touch && touch->TouchBG);
    }
    uikit::GRoot& root() { return uikit::GRoot::Get(); }
    // What a touch at a point of the root reaches; a button's own children count as the button.
    uikit::GObject* Under(glm::vec2 rootPoint) {
        uikit::GObject* got = root().ObjectUnderPoint(root().RootToScreen(rootPoint));
        while (got && got->parent() && got->parent() != &root() && !got->asButton() &&
               !got->asGraph())
            got = got->parent();
        return got;
    }
    static uikit::Vec2 Size(uikit::GObject* o) { return o ? o->size() : uikit::Vec2(-1); }
    GameCom* home = nullptr;
    TouchWnd* touch = nullptr;
};

TEST_P(ScreenFit, TouchesReachTheStartAreaAndThenTheTouchWindowAcrossTheScreen) {
    glm::vec2 r = root().size();
    // The start area reaches down to the tap hint, just above the cards.
    EXPECT_EQ(Under({r.x / 2, r.y - 520}), home->startBtn.Get()) << "the tap hint";
    Tap(home->startBtn.Get());
    struct Row {
        const char* where;
        glm::vec2 point;
    } rows[] = {
        {"top-left corner", {4, 4}},
        {"top-right corner", {r.x - 4, 4}},
        {"bottom-left corner", {4, r.y - 4}},
        {"bottom-right corner", {r.x - 4, r.y - 4}},
        {"bottom edge, middle", {r.x / 2, r.y - 4}},
        {"where the cards were", {r.x / 2, r.y - 200}},
    };
    for (const Row& row : rows) EXPECT_EQ(Under(row.point), touch->TouchBG.Get()) << row.where;
}

TEST_P(ScreenFit, OverlaysCoverTheScreenAndTheSettingsDialogIsInTheMiddle) {
    glm::vec2 r = root().size();
    auto* transition = WindowManager::Instance().GetWndByResName("TransitionUI");
    ASSERT_TRUE(transition && transition->contentPane());
    EXPECT_EQ(Size(transition->contentPane()->GetChild("mask")), r);
    EXPECT_EQ(Size(touch->TouchBG.Get()), r);

    Tap(home->setBtn.Get());
    engine.RunFrames(40);  // past the pop
    auto* set = dynamic_cast<SettingWnd*>(WindowManager::Instance().GetWndByResName("SetCom"));
    ASSERT_TRUE(set && WindowManager::Instance().WndIsShowing("SetCom"));
    EXPECT_EQ(Size(set->contentPane()->GetChild("bg")), r);
    uikit::GComponent* panel = set->Animcom.Get();
    ASSERT_TRUE(panel);
    glm::vec2 centre = panel->LocalToRoot(panel->size() * 0.5f);
    EXPECT_NEAR(centre.x, r.x / 2, 0.5);
    EXPECT_NEAR(centre.y, r.y / 2, 0.5);
}

// The outcome screens: the dimmer covers the screen, the panel sits in the middle and every
// button lies inside the screen.
TEST_P(ScreenFit, TheOutcomeScreensAreCentredWithTheirButtonsOnScreen) {
    glm::vec2 r = root().size();
    struct Row {
        const char* res;
        std::vector<const char*> buttons;
    } rows[] = {{"EndCom", {"GetAds_Btn", "Get_Btn"}}, {"FailCom", {"n3"}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.res);
        UIBase* w = WindowManager::Instance().OpenWnd("EndPackag", row.res, WndLayer::Midle);
        engine.RunFrames(40);
        ASSERT_TRUE(w && w->contentPane() && w->AnimCom);
        EXPECT_EQ(Size(w->contentPane()->GetChild("bg")), r);
        uikit::GComponent* panel = w->AnimCom.Get();
        glm::vec2 centre = panel->LocalToRoot(panel->size() * 0.5f);
        EXPECT_NEAR(centre.x, r.x / 2, 0.5);
        EXPECT_NEAR(centre.y, r.y / 2, 0.5);
        for (const char* name : row.buttons) {
            uikit::GObject* b = panel->GetChild(name);
            ASSERT_TRUE(b) << name;
            glm::vec2 lo = b->LocalToRoot({0, 0}), hi = b->LocalToRoot(b->size());
            EXPECT_TRUE(lo.x >= 0 && lo.y >= 0 && hi.x <= r.x && hi.y <= r.y) << name;
            EXPECT_EQ(Under(b->LocalToRoot(b->size() * 0.5f)), b) << name;
        }
        WindowManager::Instance().CloseWnd(row.res);
        engine.RunFrames(80);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenFit,
                         ::testing::Values(Screen{"9x16_540x960", 540, 960},
                                           Screen{"9x19_5_540x1170", 540, 1170},
                                           Screen{"9x21_540x1260", 540, 1260},
                                           Screen{"3x4_600x800", 600, 800}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
