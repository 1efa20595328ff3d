/*
 * Exercises WindowManager with windows from a small fixture package: the queue of Top windows, the
 * order of the window hooks, interrupted animations, disposal and singleton windows. ProbeWnd
 * writes each hook it receives into a list owned by the Windows fixture and passes the call on to
 * UIBase, so the real behaviour still runs. A probe is configured between CreateWnd and its first
 * OpenWnd, because the first opening runs OnInit, which copies the switches into the base class.
 * Time moves only through RunFrames, at 0.01 s a frame, which lets a test stop in the middle of an
 * animation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include "game/ui/framework/singleton_window.h"
#include "game/ui/framework/window_manager.h"
#include "tests/game/game_fixture.h"
#include "tests/game/log_capture.h"
#include "uikit/gcomponent.h"
#include "uikit/groot.h"
#include "uikit/package.h"

using namespace game;

namespace {

// Records its hooks; animation switches chosen per test.
class ProbeWnd : public UIBase {
  public:
    // Not owned. It stays null for windows made directly with CreateWnd, and Log then records
    // nothing.
    std::vector<std::string>* log = nullptr;
    // This switch, type and opacity take effect only when OnInit copies them, so changing them
    // after the first opening does nothing.
    bool anim = true;
    int type = 1;
    bool opacity = true;
    int inits = 0;

  protected:
    void OnInit() override {
        ++inits;
        // The base fields are set before UIBase::OnInit runs, so the base sees the values the test
        // chose.
        IsAnim = anim;
        AnimType = type;
        isOpcity = opacity;
        Log("OnInit");
        UIBase::OnInit();
    }
    void OnShown() override {
        Log("OnShown");
        UIBase::OnShown();
    }
    void OnHide() override {
        Log("OnHide");
        UIBase::OnHide();
    }
    void DoShowAnimation() override {
        Log("DoShowAnimation");
        UIBase::DoShowAnimation();
    }
    void DoHideAnimation() override {
        Log("DoHideAnimation");
        UIBase::DoHideAnimation();
    }

  private:
    void Log(const char* h) {
        if (log) log->push_back(h);
    }
};

class Windows : public test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The root points at the fixture folder just for loading WmFixture and is reset before
        // Init, which loads the manager's own default package.
        uikit::UIPackage::SetRoot(std::filesystem::path(LINESWORD_FIXTURE_DIR) / "game");
        ASSERT_TRUE(uikit::UIPackage::AddPackage("WmFixture"));
        uikit::UIPackage::SetRoot({});
        wm().Init();
    }
    WindowManager& wm() { return WindowManager::Instance(); }
    ProbeWnd* Open(const std::string& res, WndLayer layer = WndLayer::Top) {
        // Creating the window first allows the log to be attached before OpenWnd runs OnInit;
        // otherwise that hook would be missed. The lookup is needed because CreateWnd returns null
        // for a name that already exists.
        if (!wm().GetWndByResName(res))
            if (auto* made = wm().CreateWnd<ProbeWnd>("WmFixture", res, layer)) made->log = &hooks;
        return wm().OpenWnd<ProbeWnd>("WmFixture", res, layer);
    }
    // Which of A, B, C is on the stage (hide animations finished).
    std::string Shown() {
        // Names are joined in the fixed order A, B, C, whatever order they were opened in, so "AB"
        // would mean that both are on the stage.
        std::string s;
        for (const char* n : {"A", "B", "C"})
            if (wm().WndIsShowing(n)) s += n;
        return s;
    }
    void Settle() { engine.RunFrames(80); }  // longer than any show or hide animation
    std::vector<std::string> hooks;
};

struct TopCase {
    const char* name;
    // "open X", "close X", "hide X" (hide without the manager); each op is followed by enough
    // frames for its animation, except "close2", which is followed by the next op at once.
    std::vector<std::string> ops;
    // The expected result of Shown() after the last op; count is the expected mTopWndNum, which
    // includes Top windows still waiting for their turn.
    std::string shown;
    int count;
};

void PrintTo(const TopCase& c, std::ostream* os) {
    for (size_t i = 0; i < c.ops.size(); ++i) *os << (i ? ", " : "") << c.ops[i];
}

class TopQueue : public Windows, public ::testing::WithParamInterface<TopCase> {};

TEST_P(TopQueue, OneTopWindowAtATime) {
    for (const std::string& op : GetParam().ops) {
        std::string res = op.substr(op.find(' ') + 1);
        if (op.starts_with("open")) Open(res);
        // "close2 A" also starts with "close", so it closes A like the plain op; the difference is
        // the skipped Settle below.
        if (op.starts_with("close")) wm().CloseWnd(res);
        if (op.starts_with("hide"))
            if (auto* w = wm().GetWndByResName(res)) w->Hide();
        if (!op.starts_with("close2")) Settle();
    }
    EXPECT_EQ(Shown(), GetParam().shown);
    EXPECT_EQ(wm().mTopWndNum, GetParam().count);
    EXPECT_GE(wm().mTopWndNum, 0);
}

// In SecondWaits, B is counted but not shown, which gives "A" and 2. In DoubleClose, the second
// close arrives while A still hides and must not lower the count again: 2 becomes 1 and B appears.
// In QueuedTwice, the repeated open of B adds no second entry, so closing A and then B ends at 0.
// In LeftWithoutManager, A hides itself, and its place must still be freed or B would wait
// forever.
INSTANTIATE_TEST_SUITE_P(
    Game, TopQueue,
    ::testing::Values(
        TopCase{"SecondWaits", {"open A", "open B"}, "A", 2},
        TopCase{"CloseShowsNext", {"open A", "open B", "close A"}, "B", 1},
        TopCase{"CloseLastShowsNothing", {"open A", "open B", "close A", "close B"}, "", 0},
        TopCase{"ThreeInOrder", {"open A", "open B", "open C", "close A"}, "B", 2},
        TopCase{"ThreeInOrderThird", {"open A", "open B", "open C", "close A", "close B"}, "C", 1},
        // A double tap on close during the hide animation.
        TopCase{"DoubleClose", {"open A", "open B", "close2 A", "close A"}, "B", 1},
        TopCase{"OpenTwice", {"open A", "open A"}, "A", 1},
        TopCase{"OpenTwiceThenNext", {"open A", "open A", "close A", "open B"}, "B", 1},
        TopCase{"CloseNeverOpened", {"close A", "open B"}, "B", 1},
        TopCase{"CloseHidden", {"open A", "close A", "close A"}, "", 0},
        TopCase{"QueuedTwice", {"open A", "open B", "open B", "close A", "close B"}, "", 0},
        TopCase{"LeftWithoutManager", {"open A", "hide A", "open B"}, "B", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Windows, SameResourceIsOneWindowAndParamIsReplacedOnlyWhenGiven) {
    Values p1{7};
    auto* a = wm().OpenWnd<ProbeWnd>("WmFixture", "Plain", WndLayer::Midle, &p1);
    // Opening without a parameter keeps the earlier one, so param still holds one value
    // afterwards.
    auto* b = wm().OpenWnd<ProbeWnd>("WmFixture", "Plain", WndLayer::Midle);
    EXPECT_EQ(a, b);
    ASSERT_EQ(a->param.size(), 1u);
    Values p2{std::string("x")};
    wm().OpenWnd<ProbeWnd>("WmFixture", "Plain", WndLayer::Midle, &p2);
    EXPECT_EQ(ValueAsString(a->param[0]), "x");
    EXPECT_EQ(a->name(), "Plain");
    EXPECT_EQ(a->sortingOrder(), 300);
}

TEST_F(Windows, LayerOutsideTheFiveKeepsTheDefaultOrder) {
    auto* w = wm().CreateWnd<ProbeWnd>("WmFixture", "Plain", WndLayer(9));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->sortingOrder(), 0);
    // The name is taken by the window above, so a second creation is refused even though the layer
    // differs.
    EXPECT_EQ(wm().CreateWnd<ProbeWnd>("WmFixture", "Plain", WndLayer::Midle), nullptr);
}

TEST_F(Windows, InitTwiceAddsNothingTwice) {
    // SetUp has already called Init once, so these are the second and third calls.
    wm().Init();
    wm().Init();
    EXPECT_EQ(wm().defaultPkg, std::vector<std::string>{"RepublicPackage"});
    EXPECT_EQ(std::count(wm().mLoadPackage.begin(), wm().mLoadPackage.end(), "RepublicPackage"), 1);
}

TEST_F(Windows, HookOrderOfAPoppingWindow) {
    ProbeWnd* w = Open("A", WndLayer::Midle);
    // OnShown is missing at this point because it runs when the show animation ends, between 0.2
    // and 0.35 s after opening.
    EXPECT_EQ(hooks, (std::vector<std::string>{"OnInit", "DoShowAnimation"}));
    engine.RunFrames(20);  // 0.2 s: still popping
    EXPECT_EQ(hooks.size(), 2u);
    engine.RunFrames(15);
    EXPECT_EQ(hooks.back(), "OnShown");
    EXPECT_NEAR(w->AnimCom->scaleX(), 1.0f, 1e-4f);
    hooks.clear();
    wm().CloseWnd("A");
    wm().CloseWnd("A");  // ignored while hiding: no second animation or removal
    // The probe logs the hook for both closes, because the repeat is dropped inside the base call.
    // The single OnHide counted further down confirms that only one hide completes.
    EXPECT_EQ(hooks, (std::vector<std::string>{"DoHideAnimation", "DoHideAnimation"}));
    engine.RunFrames(20);
    EXPECT_TRUE(wm().WndIsShowing("A"));  // on the stage while it hides
    EXPECT_FALSE(w->isCanClick);
    engine.RunFrames(15);
    EXPECT_FALSE(wm().WndIsShowing("A"));
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "OnHide"), 1);
    EXPECT_TRUE(w->isCanClick);
    hooks.clear();
    Open("A", WndLayer::Midle);
    EXPECT_EQ(hooks, (std::vector<std::string>{"DoShowAnimation"}));  // no second init
}

TEST_F(Windows, FadingWindowHidesAfterTwiceItsSpeed) {
    auto* w = wm().CreateWnd<ProbeWnd>("WmFixture", "B", WndLayer::Midle);
    // Set before the first opening, so that OnInit picks the fade instead of the probe's default
    // animation.
    w->type = 2;
    wm().OpenWnd("WmFixture", "B", WndLayer::Midle);
    engine.RunFrames(40);
    wm().CloseWnd("B");
    // At 0.5 s a popping window would be gone, as it leaves within 0.35 s; the fading one is still
    // on the stage and leaves by 0.65 s.
    engine.RunFrames(50);
    EXPECT_TRUE(wm().WndIsShowing("B"));
    engine.RunFrames(15);
    EXPECT_FALSE(wm().WndIsShowing("B"));
}

TEST_F(Windows, ReopenedDuringItsHideEndsFullyShown) {
    ProbeWnd* w = Open("A", WndLayer::Midle);
    engine.RunFrames(40);
    wm().CloseWnd("A");
    // Stops 0.1 s into the hide. If the reopening left that hide running, it would finish during
    // Settle and take the window away.
    engine.RunFrames(10);
    Open("A", WndLayer::Midle);
    Settle();
    EXPECT_TRUE(wm().WndIsShowing("A"));
    EXPECT_TRUE(w->isCanClick);
    EXPECT_NEAR(w->bgGtaph->alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(w->AnimCom->scaleX(), 1.0f, 1e-4f);
}

TEST_F(Windows, WindowWithoutAnimationOpensTheTransitionUnlessTold) {
    auto* plain = wm().CreateWnd<ProbeWnd>("WmFixture", "Plain", WndLayer::Midle);
    plain->anim = false;
    wm().OpenWnd("WmFixture", "Plain", WndLayer::Midle);
    EXPECT_TRUE(wm().WndIsShowing("TransitionUI"));
    Settle();
    EXPECT_FALSE(wm().WndIsShowing("TransitionUI"));  // closes itself after its timeline

    // The transition has closed by now, so its absence after the next opening is due to opacity
    // being false and not to timing.
    auto* quiet = wm().CreateWnd<ProbeWnd>("WmFixture", "C", WndLayer::Midle);
    quiet->anim = false;
    quiet->opacity = false;
    wm().OpenWnd("WmFixture", "C", WndLayer::Midle);
    EXPECT_FALSE(wm().WndIsShowing("TransitionUI"));
}

TEST_F(Windows, CloseAllTakesEverythingOffTheStageAndKeepsItRegistered) {
    ProbeWnd* a = Open("A");
    Open("B");
    Settle();
    wm().CloseWnd("A");
    engine.RunFrames(10);  // A mid-hide, B mid-show
    ASSERT_TRUE(wm().WndIsShowing("A"));
    ASSERT_FALSE(a->isCanClick);  // a hiding window takes no clicks
    // B must leave the queue as well as the stage: the last check expects "A" alone after A is
    // opened again and everything has settled.
    wm().CloseAllWindows();
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(wm().mTopWndNum, 0);
    EXPECT_TRUE(a->isCanClick);  // its hide was cut short: ready for the next show
    EXPECT_EQ(wm().GetWndByResName("A"), a);
    Open("A");
    Settle();
    // Still one init, because the closed window stayed registered and the same object was shown
    // again.
    EXPECT_EQ(a->inits, 1);
    EXPECT_EQ(Shown(), "A");
}

class OtherWnd : public UIBase {};

TEST_F(Windows, AWindowOfAnotherClassIsShownButNotReturnedWithOneLine) {
    ProbeWnd* made = wm().CreateWnd<ProbeWnd>("WmFixture", "Plain", WndLayer::Midle);
    ASSERT_TRUE(made);
    test::LogCapture lines;
    // The typed call cannot return a ProbeWnd as an OtherWnd, so the result is null although the
    // window does open. Callers can't read null as "nothing was shown".
    EXPECT_EQ(wm().OpenWnd<OtherWnd>("WmFixture", "Plain", WndLayer::Midle), nullptr);
    EXPECT_EQ(lines.Lines().size(), 1u);
    EXPECT_EQ(lines.Count("Plain"), 1);
    EXPECT_TRUE(wm().WndIsShowing("Plain"));
    EXPECT_EQ(wm().GetWndByResName("Plain"), made);  // the window made first stays
}

TEST_F(Windows, AnUnregisteredNameOpensAPlainWindowWithOneLine) {
    test::LogCapture lines;
    UIBase* w = wm().OpenWnd("WmFixture", "C", WndLayer::Midle);
    ASSERT_TRUE(w);
    // typeid on the dereferenced pointer gives the dynamic type, so this holds only for a plain
    // UIBase and not for a class derived from it.
    EXPECT_EQ(typeid(*w), typeid(UIBase));
    EXPECT_EQ(lines.Lines().size(), 1u);
    EXPECT_EQ(lines.Count("C"), 1);
    EXPECT_TRUE(wm().WndIsShowing("C"));
    wm().OpenWnd("WmFixture", "C", WndLayer::Midle);  // the same window again: nothing to say
    EXPECT_EQ(lines.Lines().size(), 1u);
}

TEST_F(Windows, DisposeForgetsAndUnknownNamesAreLogged) {
    ProbeWnd* a = Open("A");
    Open("B");
    Settle();
    // The handle is taken while the window is alive. After DisposeWnd the raw pointer a must not
    // be used, whereas the handle can still be tested and reports that its object is gone.
    engine::Handle<UIBase> old(a);
    wm().DisposeWnd("A");
    EXPECT_FALSE(old);
    Settle();
    EXPECT_EQ(Shown(), "B");  // the next Top window takes its turn
    EXPECT_EQ(wm().mTopWndNum, 1);
    wm().DisposeWnd("A");  // logged: already gone
    EXPECT_EQ(wm().GetWndByResName("A"), nullptr);
    EXPECT_EQ(wm().CloseWnd("Nope"), nullptr);
    // Disposal frees the name, so Open creates a new probe, whose own counter then shows its first
    // init.
    ProbeWnd* again = Open("A", WndLayer::Midle);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(again->inits, 1);
}

class SoloWnd : public SingletonWindow<SoloWnd> {
  public:
    int marks = 0;
};

// The same object on every call, and a live window of the running engine.
TEST_F(Windows, SingletonWindowMakesOneInstance) {
    // Instance() creates the window on first use; the mark set through one reference is read back
    // through another call to show that both reach the same object.
    SoloWnd& first = SoloWnd::Instance();
    ++first.marks;
    EXPECT_EQ(&SoloWnd::Instance(), &first);
    EXPECT_EQ(SoloWnd::Instance().marks, 1);
    EXPECT_EQ(engine::Handle<SoloWnd>(&first).Get(), &first);
}

// The instance that an engine made is gone with that engine: the next engine gets a fresh one.
TEST(SingletonWindows, AreFreshForANewEngine) {
    {
        // This test has no fixture, so the braces decide when the first engine is destroyed:
        // before the next one is constructed.
        engine::Engine gone;
        SoloWnd::Instance().marks = 5;
    }
    engine::Engine now;
    SoloWnd& w = SoloWnd::Instance();
    // The mark tells the two instances apart: 5 would mean the old one survived. Comparing
    // addresses would prove little, since a new object may reuse the freed memory.
    EXPECT_EQ(w.marks, 0);
    EXPECT_EQ(engine::Handle<SoloWnd>(&w).Get(), &w);
    EXPECT_EQ(&SoloWnd::Instance(), &w);
}

}  // namespace
