#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/utf16.h"
#include "engine/render/screen.h"
#include "engine/tween/tweens.h"
#include "game/core/event_manager.h"
#include "game/core/games_manager.h"
#include "game/core/local_data.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/guide_wnd.h"
#include "game/ui/screens/level_wnd.h"
#include "game/window_catalog.h"
#include "tests/game/game_fixture.h"
#include "uikit/ggraph.h"
#include "uikit/ggroup.h"
#include "uikit/gloader.h"
#include "uikit/groot.h"
#include "uikit/gtextfield.h"
#include "uikit/ui_system.h"

using namespace game;
using engine::Tweens;

namespace {

class Guide : public test::GameFixture {
  protected:
    GuideWnd* Open() {
        Boot(60);
        auto* w = dynamic_cast<GuideWnd*>(OpenKnownWindow("GuideUI"));
        engine.RunFrames(2);
        return w;
    }
    // Frames until the tap prompt shows (at most `limit`); -1 when it never does.
    int TypeOut(GuideWnd* w, int limit = 2000) {
        for (int f = 0; f < limit; ++f) {
            if (w->TAPTxt->visible()) return f;
            engine.RunFrames(1);
        }
        return -1;
    }
    struct Sink {
        int calls = 0;
        void On(const Values&) { ++calls; }
    } checks;
    void ListenToCheckGuide() {
        EventManager::Instace().AddEvent(EventKey::CheckGuide, CallBack::Bind(&checks, &Sink::On));
    }
};

TEST_F(Guide, OpensWithEveryChildBoundAndNothingShowing) {
    GuideWnd* w = Open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->sortingOrder(), 900);
    EXPECT_TRUE(w->finger && w->circleCom && w->fingerT && w->desGroup && w->desBgLoader &&
                w->emojiLoader && w->desTxt && w->des2Txt && w->TAPTxt && w->bg && w->mMask &&
                w->t0 && w->t1);
    EXPECT_FALSE(w->finger->visible());
    EXPECT_FALSE(w->desGroup->visible());
    EXPECT_FALSE(w->bg->visible());
    EXPECT_EQ(w->mMask->x(), -9999);
}

// Each shown state is a prefix of whole characters: one unit a step, the character outside the
// basic plane in one step of two, and never a replacement character.
TEST_F(Guide, TypingCountsCodeUnitsAndNeverSplitsAPair) {
    GuideWnd* w = Open();
    ASSERT_TRUE(w);
    const std::string text = "Ça va? 😀\nTap!";
    w->SetDesTxt(text);
    std::vector<std::string> shown{w->desTxt->text()};
    for (int f = 0; f < 2000 && !w->TAPTxt->visible(); ++f) {
        engine.RunFrames(1);
        if (w->desTxt->text() != shown.back()) shown.push_back(w->desTxt->text());
    }
    ASSERT_TRUE(w->TAPTxt->visible());
    EXPECT_EQ(shown.back(), text);
    EXPECT_EQ(w->typedUnits(), int(engine::Utf16Length(text)));
    std::vector<size_t> steps;
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].find("\xEF\xBF\xBD"), std::string::npos) << shown[i];
        EXPECT_EQ(shown[i].rfind(shown[i - 1], 0), 0u) << shown[i];
        steps.push_back(engine::Utf16Length(shown[i]) - engine::Utf16Length(shown[i - 1]));
    }
    // "Ça va? " is 7 units, the emoji 2, then "\nTap!" 5: 13 steps, one of them of two.
    EXPECT_EQ(steps.size(), 13u);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 2u), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 1u), 12);
    EXPECT_FALSE(Tweens::IsTweening(w->desTxt.Get()));
}

// A field that shows its text its own way (here: markup stripped) never matches the text's
// length; typing still ends at the end of the text.
struct MarkupField : uikit::GTextField {
    void SetText(const std::string& t) override {
        std::string plain;
        bool inTag = false;
        for (char c : t) {
            if (c == '[') inTag = true;
            if (!inTag) plain += c;
            if (c == ']') inTag = false;
        }
        uikit::GTextField::SetText(plain);
    }
};

TEST_F(Guide, TypingEndsWhateverTheFieldDoesToTheText) {
    GuideWnd* w = Open();
    ASSERT_TRUE(w);
    auto* field = uikit::New<MarkupField>();
    w->contentPane()->AddChild(field);
    w->desTxt = engine::Handle<uikit::GTextField>(field);
    w->SetDesTxt("[b]Go[/b]\r\n😀");
    EXPECT_GE(TypeOut(w), 0);
    EXPECT_EQ(field->text(), "Go\r\n😀");
    engine.RunFrames(5);
    EXPECT_FALSE(Tweens::IsTweening(field));
}

TEST_F(Guide, ATapWhileTypingCompletesAndTheNextAdvancesOnce) {
    GuideWnd* w = Open();
    ASSERT_TRUE(w);
    ListenToCheckGuide();
    w->SetDesTxt("Draw a line");
    engine.RunFrames(4);
    ASSERT_NE(w->desTxt->text(), "Draw a line");
    Tap(w->desBgLoader.Get());
    EXPECT_EQ(w->desTxt->text(), "Draw a line");
    EXPECT_TRUE(w->TAPTxt->visible());
    EXPECT_EQ(checks.calls, 0);
    engine.RunFrames(10);  // the killed typing never comes back
    EXPECT_EQ(w->desTxt->text(), "Draw a line");
    Tap(w->bg.Get());  // the catcher behind the bubble takes the tap too
    EXPECT_EQ(LocalData::Instance().MainPairGuideStepe(), 2);
    EXPECT_EQ(checks.calls, 1);
    Tap(w->desBgLoader.Get());  // a double tap does not skip a step
    EXPECT_EQ(LocalData::Instance().MainPairGuideStepe(), 2);
    EXPECT_EQ(checks.calls, 1);
}

// The finger's first move holds taps; once it loops as a reminder, taps go through.
TEST_F(Guide, ATapWhileTheFingerFirstMovesDoesNothingButTheLoopNeverBlocks) {
    GuideWnd* w = Open();
    ASSERT_TRUE(w);
    ListenToCheckGuide();
    w->SetDesTxt("Hi");
    ASSERT_GE(TypeOut(w), 0);
    w->FingerMoveAnim({100, 1500}, {0, 0}, false);
    engine.RunFrames(40);  // past the 0.25 s delay, mid-move
    ASSERT_TRUE(w->finger->visible());
    Tap(w->bg.Get());
    EXPECT_EQ(LocalData::Instance().MainPairGuideStepe(), 1);
    EXPECT_EQ(checks.calls, 0);
    engine.RunFrames(200);  // two more loops
    ASSERT_TRUE(Tweens::IsTweening(w->finger.Get()));
    Tap(w->bg.Get());
    EXPECT_EQ(LocalData::Instance().MainPairGuideStepe(), 2);
    EXPECT_EQ(checks.calls, 1);
}

// A tap in the highlight hole reaches what lies below; the dim around it takes taps.
TEST_F(Guide, ATapInTheHighlightPassesThroughTheGuide) {
    GuideWnd* w = Open();
    ASSERT_TRUE(w);
    w->SetDesTxt("Hi");
    ASSERT_GE(TypeOut(w), 0);
    w->SetMaskSizeAndPos(300, 300, 390, 300);
    engine.RunFrames(1);
    Tap(w->mMask.Get());
    EXPECT_EQ(LocalData::Instance().MainPairGuideStepe(), 1);
    TapAt(w->bg->LocalToGlobal({540, 100}));
    EXPECT_EQ(LocalData::Instance().MainPairGuideStepe(), 2);
}

struct SizeCase {
    const char* text;
    bool atMinimum;
};

TEST_F(Guide, TheBubbleTextAreaIsAtLeastTheMinimumAndGrowsWithItsText) {
    GuideWnd* w = Open();
    ASSERT_TRUE(w);
    const SizeCase cases[] = {
        {"Hi", true},
        {"A much longer line of tutorial text\nthat runs over\nfour\nlines", false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.text);
        w->SetDesTxt(c.text);
        uikit::GTextField* t = w->des2Txt.Get();
        if (c.atMinimum) {
            EXPECT_EQ(t->size(), uikit::Vec2(505, 194));
            EXPECT_EQ(t->pivot(), uikit::Vec2(0.5f, 0.5f));
        } else {
            EXPECT_GT(t->width(), 505);
            EXPECT_GT(t->height(), 194);
            EXPECT_EQ(t->pivot(), uikit::Vec2(1, 1));
        }
        // The typed text fills the same box, inside the bubble's background.
        EXPECT_EQ(w->desTxt->size(), t->size());
        EXPECT_GT(w->desBgLoader->width(), t->width());
        EXPECT_GT(w->desBgLoader->height(), t->height());
    }
}

TEST_F(Guide, FingerMoveAnimFlipsTheVerticalAxisOnA1080x1920Screen) {
    const uikit::Vec2 p = GuideWnd::ScreenToGuide({100, 300}, {1080, 1920});
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_NEAR(p.y, 1620 + 0.35f, 0.01f);
    // The real call on a real screen: the circle starts at that point and the finger strokes
    // 450 down from it.
    const int oldW = engine::Screen::width(), oldH = engine::Screen::height();
    engine::Screen::SetResolution(1080, 1920);
    GuideWnd* w = Open();
    ASSERT_TRUE(w);
    w->FingerMoveAnim({100, 300}, {0, 0}, false);
    engine.RunFrames(26);
    EXPECT_TRUE(w->circleCom->visible());
    EXPECT_NEAR(w->circleCom->x(), 100, 0.01f);
    EXPECT_NEAR(w->circleCom->y(), 1620.35f, 0.01f);
    engine.RunFrames(60);
    EXPECT_FALSE(w->finger->visible());  // between moves
    engine::Screen::SetResolution(oldW, oldH);
}

TEST_F(Guide, CallGuideAtStepTwoClosesTheGuideAndLeavesThree) {
    Boot(60);
    LocalData::Instance().SetMainPairGuideStepe(2);
    GamesManager::Instance().isOpenGuideWnd = true;
    ASSERT_TRUE(OpenKnownWindow("GuideUI"));
    EventManager::Instace().EmitEvent(EventKey::CallGuide, {});
    EXPECT_FALSE(WindowManager::Instance().WndIsShowing("GuideUI"));
    EXPECT_EQ(LocalData::Instance().MainPairGuideStepe(), 3);
    EXPECT_FALSE(GamesManager::Instance().isOpenGuideWnd);
}

// The whole tutorial from the level display: opened, read, advanced and closed; afterwards it
// opens nothing.
TEST_F(Guide, TheLevelDisplayRunsTheTutorialToItsEnd) {
    Boot(60);
    auto* level = dynamic_cast<LevelWnd*>(OpenKnownWindow("LevelUI"));
    ASSERT_TRUE(level);
    engine.RunFrames(2);
    level->CheckGuide({});
    auto* guide = dynamic_cast<GuideWnd*>(WindowManager::Instance().GetWndByResName("GuideUI"));
    ASSERT_TRUE(guide);
    EXPECT_TRUE(WindowManager::Instance().WndIsShowing("GuideUI"));
    EXPECT_TRUE(GamesManager::Instance().isOpenGuideWnd);
    EXPECT_TRUE(guide->finger->visible());
    EXPECT_TRUE(guide->desGroup->visible());
    EXPECT_TRUE(guide->bg->visible());
    EXPECT_EQ(guide->bg->width(), uikit::GRoot::Get().width());
    EXPECT_EQ(guide->mDesc, kFirstGuideText);
    Tap(guide->desBgLoader.Get());
    Tap(guide->desBgLoader.Get());
    EXPECT_FALSE(WindowManager::Instance().WndIsShowing("GuideUI"));
    EXPECT_EQ(LocalData::Instance().MainPairGuideStepe(), 3);
    EXPECT_FALSE(GamesManager::Instance().isOpenGuideWnd);
    EXPECT_FALSE(level->tapCom->visible());
    level->CheckGuide({});
    EXPECT_FALSE(WindowManager::Instance().WndIsShowing("GuideUI"));
    EXPECT_FALSE(GamesManager::Instance().isOpenGuideWnd);
}

}  // namespace
