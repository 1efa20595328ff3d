// Transitions: keys over time, completion callbacks, repeats, stop, time scale, and their
// tween as seen by the tween manager.
#include <gtest/gtest.h>

#include "engine/tween/tweens.h"
#include "ui_test_env.h"

namespace uitest {
namespace {

using namespace uikit;

using TransitionTest = UiTest;

TEST_F(TransitionTest, PlaysKeysAndCompletes) {
    GComponent* wnd = Create("TestWnd");
    Transition* t0 = wnd->GetTransition("t0");
    ASSERT_NE(t0, nullptr);
    EXPECT_FLOAT_EQ(t0->totalDuration(), 0.5f);
    GObject* mover = wnd->GetChild("mover");
    GObject* onA = wnd->GetChild("onA");

    int done = 0;
    t0->Play([&] { ++done; });
    EXPECT_TRUE(t0->playing());
    EXPECT_TRUE(engine::Tweens::IsTweening(t0));
    // The timeline's tween is the transition's own: tweens of its objects are a separate
    // matter (a looping animation does not make its object read as "being tweened").
    EXPECT_FALSE(engine::Tweens::IsTweening(wnd));
    EXPECT_FALSE(engine::Tweens::IsTweening(mover));
    EXPECT_EQ(mover->xy(), Vec2(0, 0));  // keys at time 0 apply at once

    Frames(20);  // 0.2 s
    EXPECT_NEAR(mover->x(), 40, 2.5);
    EXPECT_TRUE(onA->visible());
    Frames(10);  // 0.3 s
    EXPECT_FALSE(onA->visible());
    EXPECT_FLOAT_EQ(mover->alpha(), 1.0f);
    EXPECT_EQ(done, 0);

    Frames(25);  // past 0.5 s
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t0->playing());
    EXPECT_FALSE(engine::Tweens::IsTweening(t0));
    EXPECT_EQ(mover->xy(), Vec2(100, 0));  // the exact end value
    EXPECT_FLOAT_EQ(mover->alpha(), 0.25f);
}

TEST_F(TransitionTest, TimesDelayAndEndless) {
    GComponent* wnd = Create("TestWnd");
    Transition* t0 = wnd->GetTransition("t0");
    int done = 0;
    t0->Play(2, 0.1f, [&] { ++done; });
    Frames(5);
    EXPECT_EQ(wnd->GetChild("mover")->xy(), Vec2(10, 20));  // still in the delay
    Frames(110);                                            // 1.15 s: past the delay and two runs
    EXPECT_EQ(done, 1);

    done = 0;
    t0->Play(-1, 0, [&] { ++done; });
    Frames(300);
    EXPECT_TRUE(t0->playing());
    EXPECT_EQ(done, 0);
    t0->Stop();  // where it stands, no callback
    EXPECT_FALSE(t0->playing());
    Frames(10);
    EXPECT_EQ(done, 0);
}

TEST_F(TransitionTest, StopCanCompleteAndCallBack) {
    GComponent* wnd = Create("TestWnd");
    Transition* t0 = wnd->GetTransition("t0");
    int done = 0;
    t0->Play([&] { ++done; });
    Frames(5);
    t0->Stop(true, true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(wnd->GetChild("mover")->xy(), Vec2(100, 0));
}

TEST_F(TransitionTest, KillByTargetWithCompletionEndsIt) {
    GComponent* wnd = Create("TestWnd");
    Transition* t0 = wnd->GetTransition("t0");
    int done = 0;
    t0->Play([&] { ++done; });
    Frames(2);
    EXPECT_EQ(engine::Tweens::Kill(t0, true), 1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t0->playing());
    EXPECT_EQ(wnd->GetChild("mover")->xy(), Vec2(100, 0));
}

TEST_F(TransitionTest, TimeScaleZeroFreezesThenResumes) {
    GComponent* wnd = Create("TestWnd");
    Transition* t0 = wnd->GetTransition("t0");
    GObject* mover = wnd->GetChild("mover");
    t0->Play();
    Frames(10);
    float x = mover->x();
    t0->SetTimeScale(0);
    Frames(20);
    EXPECT_FLOAT_EQ(mover->x(), x);
    t0->SetTimeScale(1);
    Frames(60);
    EXPECT_FALSE(t0->playing());
}

TEST_F(TransitionTest, YoyoRepeatSwingsBack) {
    GComponent* scale = Create("Scale");
    Transition* move = scale->GetTransition("move");
    GObject* pointer = scale->GetChild("n46");
    EXPECT_FLOAT_EQ(move->totalDuration(), 2.0f);
    move->Play(-1, 0);
    Frames(100);  // 1 s: at the far end
    EXPECT_NEAR(pointer->x(), 604, 1.0);
    Frames(100);  // 2 s: back at the start
    EXPECT_NEAR(pointer->x(), 0, 1.0);
    Frames(50);
    EXPECT_NEAR(pointer->x(), 302, 20.0);
    move->Stop();
    float x = pointer->x();
    Frames(10);
    EXPECT_FLOAT_EQ(pointer->x(), x);  // stays where it stopped
}

TEST_F(TransitionTest, DisposingTheOwnerEndsItSilently) {
    GComponent* wnd = Create("TestWnd");
    Transition* t0 = wnd->GetTransition("t0");
    int done = 0;
    t0->Play([&] { ++done; });
    Frames(2);
    wnd->Dispose();
    Frames(60);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(engine::Tweens::Count(), 0);
}

TEST_F(TransitionTest, ProgressBarTweensItsValueWithTheBarAsTarget) {
    GProgressBar* bar = Create("Bar")->asProgress();
    ASSERT_NE(bar, nullptr);
    bar->SetValue(100);
    EXPECT_EQ(bar->GetChild("title")->text(), "100/100");
    EXPECT_FLOAT_EQ(bar->GetChild("bar")->width(), 400);
    bar->TweenValue(50, 0.3f);
    EXPECT_TRUE(engine::Tweens::IsTweening(bar));
    Frames(40);
    EXPECT_FLOAT_EQ(bar->value(), 50);
    EXPECT_FLOAT_EQ(bar->GetChild("bar")->width(), 200);
    EXPECT_EQ(bar->GetChild("title")->text(), "50/100");
    // Killed where it stands by target, as a HUD does before a new hit.
    bar->TweenValue(0, 1.0f);
    Frames(10);
    engine::Tweens::Kill(bar);
    float v = bar->value();
    EXPECT_GT(v, 0);
    EXPECT_LT(v, 50);
    Frames(10);
    EXPECT_FLOAT_EQ(bar->value(), v);
}

}  // namespace
}  // namespace uitest
