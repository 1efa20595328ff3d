// Windows: hooks in order on show and hide, hide deferred until the hide animation ends,
// sorting orders on the root, close-all and dispose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tweens.h"
#include "ui_test_env.h"

namespace uitest {
namespace {

using namespace uikit;

// Records every hook; optionally animates its hide over 0.3 s like a popping window.
class RecordingWindow : public Window {
  public:
    explicit RecordingWindow(std::vector<std::string>* log, bool animateHide = false)
        : log_(log), animateHide_(animateHide) {}

  protected:
    void OnInit() override {
        log_->push_back(name() + ":OnInit");
        SetContentPane(UIPackage::CreateObject("FixturePackage", "TestWnd")->asCom());
        contentPane()->MakeFullScreen();
    }
    void DoShowAnimation() override {
        log_->push_back(name() + ":DoShowAnimation");
        Window::DoShowAnimation();
    }
    void OnShown() override { log_->push_back(name() + ":OnShown"); }
    void DoHideAnimation() override {
        log_->push_back(name() + ":DoHideAnimation");
        if (!animateHide_) {
            Window::DoHideAnimation();
            return;
        }
        engine::Handle<GObject> self(this);
        engine::Tweens::To(1.0f, 0.0f, 0.3f).SetTarget(this).OnComplete([self] {
            if (auto* w = self.Get()) w->asWindow()->HideImmediately();
        });
    }
    void OnHide() override { log_->push_back(name() + ":OnHide"); }

  private:
    std::vector<std::string>* log_;
    bool animateHide_;
};

using WindowTest = UiTest;

TEST_F(WindowTest, ShowRunsInitOnceThenTheShowAnimation) {
    std::vector<std::string> log;
    auto* w = New<RecordingWindow>(&log);
    w->SetName("W");
    w->Show();
    EXPECT_EQ(log, (std::vector<std::string>{"W:OnInit", "W:DoShowAnimation", "W:OnShown"}));
    EXPECT_TRUE(w->isShowing());
    EXPECT_EQ(w->contentPane()->size(), root().size());

    log.clear();
    w->Show();  // already on the stage: nothing
    EXPECT_TRUE(log.empty());

    w->Hide();
    EXPECT_EQ(log, (std::vector<std::string>{"W:DoHideAnimation", "W:OnHide"}));
    EXPECT_FALSE(w->isShowing());

    log.clear();
    w->Hide();  // not on the stage: nothing
    EXPECT_TRUE(log.empty());

    w->Show();  // later shows: no second init
    EXPECT_EQ(log, (std::vector<std::string>{"W:DoShowAnimation", "W:OnShown"}));
}

TEST_F(WindowTest, HideWaitsForTheHideAnimation) {
    std::vector<std::string> log;
    auto* w = New<RecordingWindow>(&log, true);
    w->SetName("W");
    w->Show();
    log.clear();
    w->Hide();
    EXPECT_EQ(log, (std::vector<std::string>{"W:DoHideAnimation"}));
    EXPECT_TRUE(w->isShowing());  // still on the stage while it animates
    Frames(10);                   // 0.1 s
    EXPECT_TRUE(w->isShowing());
    Frames(25);  // past 0.3 s
    EXPECT_FALSE(w->isShowing());
    EXPECT_EQ(log, (std::vector<std::string>{"W:DoHideAnimation", "W:OnHide"}));
}

TEST_F(WindowTest, CloseAllRunsOnHideForEveryWindowAtOnce) {
    std::vector<std::string> log;
    auto* a = New<RecordingWindow>(&log, true);
    a->SetName("A");
    auto* b = New<RecordingWindow>(&log);
    b->SetName("B");
    a->Show();
    b->Show();
    a->Hide();  // mid hide animation
    log.clear();
    root().CloseAllWindows();
    EXPECT_FALSE(a->isShowing());
    EXPECT_FALSE(b->isShowing());
    EXPECT_EQ(log, (std::vector<std::string>{"A:OnHide", "B:OnHide"}));
    log.clear();
    Frames(40);  // the old hide animation ends without a second OnHide
    EXPECT_TRUE(log.empty());
    // Showing again does not init again.
    a->Show();
    EXPECT_EQ(log, (std::vector<std::string>{"A:DoShowAnimation", "A:OnShown"}));
}

TEST_F(WindowTest, DisposeOfAShownWindowRunsOnHide) {
    std::vector<std::string> log;
    auto* w = New<RecordingWindow>(&log);
    w->SetName("W");
    w->Show();
    engine::Handle<GObject> h(w);
    log.clear();
    w->Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"W:OnHide"}));
    EXPECT_FALSE(h);
    EXPECT_TRUE(root().windows().empty());
}

TEST_F(WindowTest, HigherSortingOrderIsAboveAndLatestShownTopsItsOrder) {
    std::vector<std::string> log;
    auto make = [&](const char* name, int order) {
        auto* w = New<RecordingWindow>(&log);
        w->SetName(name);
        w->SetSortingOrder(order);
        return w;
    };
    auto* tip = make("tip", 700);
    auto* midA = make("midA", 300);
    auto* midB = make("midB", 300);
    auto* top = make("top", 500);
    tip->Show();
    midA->Show();
    top->Show();
    midB->Show();
    std::vector<std::string> order;
    for (Window* w : root().windows()) order.push_back(w->name());
    EXPECT_EQ(order, (std::vector<std::string>{"midA", "midB", "top", "tip"}));
    EXPECT_EQ(root().GetTopWindow(), tip);

    // Showing a window that is on the stage keeps its place.
    midA->Show();
    EXPECT_EQ(root().windows()[0], midA);

    // The highest order is touched first: the tip window's background covers the screen.
    EXPECT_EQ(root().ObjectUnderPoint({540, 100}), tip->contentPane()->GetChild("bg"));
    tip->Hide();
    EXPECT_EQ(root().ObjectUnderPoint({540, 100}), top->contentPane()->GetChild("bg"));
}

}  // namespace
}  // namespace uitest
