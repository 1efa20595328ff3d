/*
 * Starts tweens and timers, advances frames by hand and checks which callbacks ran, in what order
 * and on which frame. The static Tweens calls act on the living engine, so one must exist first:
 * the fixture builds one per test, while the plain tests at the end make their own or go without.
 * Callbacks capture test locals by reference and record into them or into the fixture's log. The
 * order is start, updates, a last update with the exact end value, then complete; a plain kill
 * cuts this short, a completing kill jumps to its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/tween/tweens.h"

namespace {

using engine::Ease;
using engine::Tweens;
using engine::Vec2;
using engine::Vec3;

// Each test runs a real engine; frames advance the host clock by 10 ms unless stated.
class TweenTest : public ::testing::Test {
  protected:
    // Built anew for each test, so no tween, frame count or time scale set by one test reaches the
    // next.
    engine::Engine engine;
    std::vector<std::string> log;
    // The step is host time; the time scale still applies on top of it, which the time scale tests
    // below rely on.
    void Frames(int n, double seconds = 0.01) {
        for (int i = 0; i < n; ++i) engine.Frame(seconds);
    }
};

// No ease is set, so the values must follow 1 - (1 - t)^2: 1 - 0.75^2 = 0.4375 at a quarter and 1
// - 0.5^2 = 0.75 at half.
TEST_F(TweenTest, DefaultEaseIsQuadOut) {
    std::vector<float> values;
    Tweens::To(0.f, 1.f, 1.f).OnUpdate([&](float v) { values.push_back(v); });
    Frames(2, 0.25);  // exact binary steps: t = 0.25, 0.5
    ASSERT_EQ(values.size(), 2u);
    EXPECT_FLOAT_EQ(values[0], 0.4375f);
    EXPECT_FLOAT_EQ(values[1], 0.75f);
}

TEST_F(TweenTest, LastUpdateIsExactEndValueThenComplete) {
    float last = -1;
    int updatesAfterComplete = 0;
    bool completed = false;
    Tweens::To(0.1f, 0.7f, 0.3f)
        .SetEase(Ease::InOutSine)
        .OnUpdate([&](float v) {
            last = v;
            if (completed) ++updatesAfterComplete;
            log.push_back("update");
        })
        .OnComplete([&] {
            EXPECT_EQ(last, 0.7f);  // exactly, not a lerp that rounds to 0.69999
            completed = true;
            log.push_back("complete");
        });
    // 0.5 s for a 0.3 s tween: the spare frames would reveal an update or a second completion
    // after the end.
    Frames(50);
    EXPECT_TRUE(completed);
    EXPECT_EQ(updatesAfterComplete, 0);
    // Guards the index log.size() - 2 below.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "complete");
    EXPECT_EQ(log[log.size() - 2], "update");
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 1);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, Vec2AndVec3Values) {
    Vec2 v2{-1};
    Vec3 v3{-1};
    Tweens::To(Vec2(0, 10), Vec2(4, 20), 1.f).SetEase(Ease::Linear).OnUpdate([&](Vec2 v) {
        v2 = v;
    });
    Tweens::To(Vec3(0, 0, 0), Vec3(8, -8, 2), 1.f).SetEase(Ease::Linear).OnUpdate([&](Vec3 v) {
        v3 = v;
    });
    // A quarter of the way, each component on its own: x is 0 + 4 * 0.25 = 1 and y is 10 + 10 *
    // 0.25 = 12.5.
    Frames(1, 0.25);
    EXPECT_EQ(v2, Vec2(1, 12.5f));
    EXPECT_EQ(v3, Vec3(2, -2, 0.5f));
    // Brings the total to 1.25 s, past the end, where the values must stop at the end value and
    // not run on beyond it.
    Frames(4, 0.25);
    EXPECT_EQ(v2, Vec2(4, 20));
    EXPECT_EQ(v3, Vec3(8, -8, 2));
}

TEST_F(TweenTest, ZeroDurationCompletesOnFirstAdvanceWithEndValue) {
    float got = 0;
    bool done = false;
    Tweens::To(3.f, 5.f, 0.f).OnUpdate([&](float v) { got = v; }).OnComplete([&] { done = true; });
    EXPECT_FALSE(done);  // never inside the creating call
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(got, 5.f);
}

TEST_F(TweenTest, DelayedTweenCountsForIsTweeningAndWaits) {
    int target = 0;  // any address works as a key
    int updates = 0;
    bool done = false;
    Tweens::To(0.f, 1.f, 0.1f)
        .SetDelay(0.2f)
        .SetTarget(&target)
        .OnUpdate([&](float) { ++updates; })
        .OnComplete([&] { done = true; });
    EXPECT_TRUE(Tweens::IsTweening(&target));
    // 0.15 s of the 0.2 s delay. The tween makes no updates yet but already counts as tweening, so
    // callers can see that it is pending.
    Frames(15);  // inside the delay
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(Tweens::IsTweening(&target));
    // 0.45 s in all, beyond the 0.3 s that delay and duration add up to.
    Frames(30);
    EXPECT_TRUE(done);
    EXPECT_GT(updates, 0);
    EXPECT_FALSE(Tweens::IsTweening(&target));
}

TEST_F(TweenTest, DelayTimerRunsItsCompletion) {
    int key = 0;
    int fired = 0;
    // The last argument is the target, so a timer can be queried and killed by key just like a
    // tween.
    Tweens::Delay(
        0.5f, [&] { ++fired; }, &key);
    Frames(40);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(Tweens::IsTweening(&key));
    Frames(20);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(Tweens::IsTweening(&key));
}

// The frame on which a tween ends: the first whose summed frame time reaches its length,
// within rounding (frame times are floats: 0.01 s is a hair less than 0.01).
struct EndFrameCase {
    const char* name;
    // Host time per frame. It is a double here, while the engine's frame times are floats, which
    // is where the rounding in these cases comes from.
    double frameSeconds;
    // Starts the tweens before the first frame; `done` runs when the last one completes.
    std::function<void(std::function<void()> done)> start;
    // Expected Time::frameCount() at the end, where the first frame after the start is 1: 0.5 s in
    // steps of 0.01 s gives 50.
    int frame;
};

void PrintTo(const EndFrameCase& c, std::ostream* os) {
    *os << c.name;
}

// `links` timers of `seconds`, each started from the completion of the one before.
void Chain(int links, float seconds, std::function<void()> done) {
    // With no links left, done runs inside the completion of the last timer, so it sees that
    // timer's end frame.
    if (links == 0) {
        done();
        return;
    }
    // Captures by copy because the timer fires long after this call has returned; references to
    // the parameters would dangle.
    Tweens::Delay(seconds, [=] { Chain(links - 1, seconds, done); });
}

class TweenEndFrame : public TweenTest, public ::testing::WithParamInterface<EndFrameCase> {};

TEST_P(TweenEndFrame, EndsOnTheFrameThatReachesItsLength) {
    const auto& c = GetParam();
    // Stays -1 if the tween never ends, which no case expects.
    int endedOn = -1;
    c.start([&] { endedOn = engine::Time::frameCount(); });
    // The five spare frames let a late end show up as its real frame number instead of -1.
    Frames(c.frame + 5, c.frameSeconds);
    EXPECT_EQ(endedOn, c.frame);
}

// The name of a case becomes part of the test name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenEndFrame,
    ::testing::Values(
        EndFrameCase{"HalfSecondDelayAt100Fps", 0.01, [](auto done) { Tweens::Delay(0.5f, done); },
                     50},
        EndFrameCase{"OneSecondTweenAt60Fps", 1.0 / 60,
                     [](auto done) { Tweens::To(0.f, 1.f, 1.f).OnComplete(done); }, 60},
        EndFrameCase{"TwoSecondTweenAt100Fps", 0.01,
                     [](auto done) { Tweens::To(0.f, 1.f, 2.f).OnComplete(done); }, 200},
        EndFrameCase{"ThreeSecondTweenAt30Fps", 1.0 / 30,
                     [](auto done) { Tweens::To(0.f, 1.f, 3.f).OnComplete(done); }, 90},
        // The delay is used up on frame 20; the tween runs from frame 21 and ends at 0.5 s.
        EndFrameCase{"DelayThenDurationAt100Fps", 0.01,
                     [](auto done) { Tweens::To(0.f, 1.f, 0.3f).SetDelay(0.2f).OnComplete(done); },
                     50},
        EndFrameCase{"DelayedZeroDurationAt100Fps", 0.01,
                     [](auto done) { Tweens::To(0.f, 1.f, 0.f).SetDelay(0.7f).OnComplete(done); },
                     70},
        // A delay used up on frame 30 (give or take rounding) leaves no time in that frame: the
        // tween starts on the next one, whichever way the float frame times round.
        EndFrameCase{"DelayedStartAt60Fps", 1.0 / 60,
                     [](auto done) { Tweens::To(0.f, 1.f, 1.f).SetDelay(0.5f).OnStart(done); }, 31},
        // Each link starts advancing the frame after the one before ended: 10 frames a link.
        EndFrameCase{"ChainOfFiveTenthsAt100Fps", 0.01, [](auto done) { Chain(5, 0.1f, done); },
                     50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, OnStartRunsOnceWhenTheDelayHasPassedBeforeTheFirstUpdate) {
    int startFrame = -1, firstUpdateFrame = -1;
    Tweens::To(0.f, 1.f, 1.f)
        .SetDelay(0.3f)
        .OnStart([&] {
            log.push_back("start");
            startFrame = engine::Time::frameCount();
        })
        .OnUpdate([&](float) {
            log.push_back("update");
            if (firstUpdateFrame < 0) firstUpdateFrame = engine::Time::frameCount();
        })
        .OnComplete([&] { log.push_back("complete"); });
    // The second frame uses up the last 0.05 s of delay and has 0.2 s over, which goes to the
    // tween itself. Start and first update therefore fall on the same frame.
    Frames(1, 0.25);  // still 0.05 s of delay left
    EXPECT_TRUE(log.empty());
    Frames(1, 0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update"}));
    EXPECT_EQ(startFrame, firstUpdateFrame);
    // Another 2.5 s, well past the end, so the count of "start" covers the whole life of the
    // tween.
    Frames(10, 0.25);
    EXPECT_EQ(std::count(log.begin(), log.end(), "start"), 1);
    EXPECT_EQ(log.back(), "complete");
}

TEST_F(TweenTest, OnStartOfAnUndelayedTweenWaitsForTimeToPass) {
    int starts = 0, updates = 0;
    Tweens::To(0.f, 1.f, 1.f).OnStart([&] { ++starts; }).OnUpdate([&](float) {
        EXPECT_EQ(starts, 1);
        ++updates;
    });
    // With scale 0 the frames pass without game time. The tween has no delay, yet OnStart must
    // wait for the first frame that moves time forward.
    engine::Time::SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(starts, 0);
    engine::Time::SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(updates, 1);
}

TEST_F(TweenTest, ZeroDurationRunsStartUpdateCompleteInOneAdvance) {
    Tweens::To(3.f, 5.f, 0.f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&](float v) { log.push_back("update " + std::to_string(int(v))); })
        .OnComplete([&] { log.push_back("complete"); });
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update 5", "complete"}));
}

// Ends three waiting tweens in three ways: by id, by target key and by destroying the target
// object. None may run OnStart, since that belongs to a tween whose delay has passed.
TEST_F(TweenTest, TweenEndedDuringItsDelayNeverStarts) {
    int key = 0;
    auto* go = engine::GameObject::Create("Finger");
    int starts = 0;
    auto byId = Tweens::To(0.f, 1.f, 1.f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Tweens::To(0.f, 1.f, 1.f).SetDelay(0.5f).SetTarget(&key).OnStart([&] { ++starts; });
    Tweens::To(0.f, 1.f, 1.f).SetDelay(0.5f).SetTarget(go).OnStart([&] { ++starts; });
    Frames(10);
    EXPECT_TRUE(byId.Kill());
    EXPECT_EQ(Tweens::Kill(&key), 1);
    engine::Destroy(go);
    // A full second, beyond the 0.5 s delays, so a tween that had survived would have started by
    // now.
    Frames(100);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, KillWithCompleteOfAWaitingTweenStartsItFirst) {
    int key = 0;
    Tweens::To(2.f, 9.f, 1.f)
        .SetDelay(3.f)
        .SetTarget(&key)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&](float v) { log.push_back("update " + std::to_string(int(v))); })
        .OnComplete([&] { log.push_back("complete"); });
    Frames(3);
    // The callbacks run inside Kill itself: no frame follows before the log is checked. The
    // remaining delay is skipped, but OnStart still comes first, so setup done there is in place
    // when the end value arrives.
    EXPECT_EQ(Tweens::Kill(&key, true), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update 9", "complete"}));
}

// What a kill from inside OnStart leaves behind: nothing, or only the jump to the end.
struct KillInStartCase {
    const char* name;
    // Passed to the Kill made from inside OnStart.
    bool complete;
    bool fromKillWithComplete;  // OnStart itself runs inside an outer Kill(complete=true)
    // Expected callbacks over the whole run, in order.
    std::vector<std::string> log;
};

void PrintTo(const KillInStartCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenKillInStart : public TweenTest, public ::testing::WithParamInterface<KillInStartCase> {};

TEST_P(TweenKillInStart, StopsTheTweenThere) {
    const auto& c = GetParam();
    int key = 0;
    // Declared before the tween so the callback can capture it by reference. It is assigned by the
    // time OnStart runs, because no callback runs inside the creating calls.
    engine::Tween<float> self;
    self = Tweens::To(2.f, 9.f, 1.f)
               .SetDelay(0.05f)
               .SetTarget(&key)
               .OnStart([&] {
                   log.push_back("start");
                   // Kill must still find the tween here, even when an outer completing kill is
                   // already at work on it. The innermost call decides: a plain kill stops the
                   // outer one from going on to the update and completion.
                   EXPECT_TRUE(self.Kill(c.complete));
                   EXPECT_FALSE(self.IsPlaying());
               })
               .OnUpdate([&](float v) { log.push_back("update " + std::to_string(int(v))); })
               .OnComplete([&] { log.push_back("complete"); });
    if (c.fromKillWithComplete) {
        // Counts 1 even if OnStart ends the tween itself, because it was alive when the outer call
        // found it.
        EXPECT_EQ(Tweens::Kill(&key, true), 1);
    }
    // 1.5 s against 0.05 s of delay and 1 s of duration: a tween left alive would have added its
    // updates to the log.
    Frames(150);
    EXPECT_EQ(log, c.log);
    EXPECT_FALSE(Tweens::IsTweening(&key));
    EXPECT_EQ(Tweens::Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TweenKillInStart,
    ::testing::Values(
        KillInStartCase{"Plain", false, false, {"start"}},
        KillInStartCase{"WithComplete", true, false, {"start", "update 9", "complete"}},
        KillInStartCase{"PlainInsideOuterComplete", false, true, {"start"}},
        KillInStartCase{
            "CompleteInsideOuterComplete", true, true, {"start", "update 9", "complete"}}),
    [](const auto& info) { return std::string(info.param.name); });

// OnStart and the first update belong to the same advance, so the target has to be checked again
// between them. Without that, OnUpdate would run for an object already gone.
TEST_F(TweenTest, TargetDestroyedInsideOnStartEndsTheTweenQuietly) {
    auto* go = engine::GameObject::Create("Circle");
    engine::Handle<engine::GameObject> h(go);
    int updates = 0;
    bool done = false;
    Tweens::To(0.f, 1.f, 0.1f)
        .SetTarget(h)
        .OnStart([&] { engine::DestroyImmediate(h.Get()); })
        .OnUpdate([&](float) { ++updates; })
        .OnComplete([&] { done = true; });
    Frames(30);
    EXPECT_TRUE(h.IsNull());
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, KillByTargetWithoutComplete) {
    int a = 0, b = 0;
    int aUpdates = 0;
    bool aDone = false, bDone = false;
    Tweens::To(0.f, 1.f, 1.f).SetTarget(&a).OnUpdate([&](float) { ++aUpdates; }).OnComplete([&] {
        aDone = true;
    });
    Tweens::Delay(
        1.f, [&] { aDone = true; }, &a);
    Tweens::Delay(
        0.3f, [&] { bDone = true; }, &b);
    Frames(5);
    int before = aUpdates;
    // Both the tween and the timer hold this key; one call ends them together and returns how many
    // it ended.
    EXPECT_EQ(Tweens::Kill(&a), 2);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_TRUE(Tweens::IsTweening(&b));
    // Runs past the 1 s length of both killed entries, so a completion that slipped through would
    // set aDone.
    Frames(150);
    EXPECT_EQ(aUpdates, before);
    EXPECT_FALSE(aDone);
    EXPECT_TRUE(bDone);
    EXPECT_EQ(Tweens::Kill(&a), 0);
    // A null target matches nothing, so it cannot be used to kill tweens that have no target.
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenTest, KillByTargetWithCompleteJumpsToEnd) {
    int a = 0;
    float last = 0;
    bool done = false;
    bool delayedDone = false;
    Tweens::To(2.f, 9.f, 1.f).SetTarget(&a).OnUpdate([&](float v) { last = v; }).OnComplete([&] {
        // The jump must deliver the end value through OnUpdate before OnComplete runs.
        EXPECT_EQ(last, 9.f);
        done = true;
    });
    // Delay returns a handle that takes further settings, here a wait of 3 s before the 5 s timer.
    // A completing kill skips both.
    Tweens::Delay(
        5.f, [&] { delayedDone = true; }, &a)
        .SetDelay(3.f);  // still in its delay
    Frames(3);
    EXPECT_EQ(Tweens::Kill(&a, true), 2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(delayedDone);
    EXPECT_EQ(last, 9.f);
    EXPECT_FALSE(Tweens::IsTweening(&a));
}

TEST_F(TweenTest, KillInOwnUpdateStopsEverything) {
    int updates = 0;
    bool done = false;
    engine::Tween<float> self;
    self = Tweens::To(0.f, 1.f, 1.f)
               .OnUpdate([&](float) {
                   ++updates;
                   // The kill takes effect at once: the count stays at 3 although frames go on for
                   // 2 s.
                   if (updates == 3) {
                       EXPECT_TRUE(self.Kill());
                   }
               })
               .OnComplete([&] { done = true; });
    Frames(200);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(done);
    EXPECT_FALSE(self.IsPlaying());
}

TEST_F(TweenTest, KillInOwnLastUpdatePreventsComplete) {
    bool done = false;
    engine::Tween<float> self;
    self = Tweens::To(0.f, 1.f, 0.05f)
               .OnUpdate([&](float v) {
                   // Comparing floats with == works because the last update passes the exact end
                   // value. That update comes before the completion, so a kill made here still
                   // cancels it.
                   if (v == 1.f) self.Kill();
               })
               .OnComplete([&] { done = true; });
    Frames(20);
    EXPECT_FALSE(done);
}

TEST_F(TweenTest, CompleteOwnTargetFromInsideUpdateRunsCompleteOnce) {
    int key = 0;
    std::vector<float> values;
    int completes = 0;
    Tweens::To(0.f, 4.f, 1.f)
        .SetTarget(&key)
        .OnUpdate([&](float v) {
            values.push_back(v);
            // The first update stores a small value and calls Kill, which runs the update again
            // with 4. The nested Kill from that update must do nothing; otherwise the jump would
            // recurse or complete twice. That leaves two values and one completion.
            Tweens::Kill(&key, true);  // also called again from the jump's own last update
        })
        .OnComplete([&] { ++completes; });
    Frames(20);
    EXPECT_EQ(completes, 1);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values.back(), 4.f);
}

TEST_F(TweenTest, KillOwnTargetInsideCompleteAndChainNextStep) {
    int key = 0;
    std::vector<int> steps;
    Tweens::Delay(
        0.05f,
        [&] {
            steps.push_back(1);
            EXPECT_FALSE(Tweens::IsTweening(&key));  // the finished tween no longer counts
            EXPECT_EQ(Tweens::Kill(&key), 0);
            // A new timer on the same key, started inside the completion of the old one. Cleaning
            // up the finished timer must not take this one with it.
            Tweens::Delay(
                0.05f, [&] { steps.push_back(2); }, &key);
            EXPECT_TRUE(Tweens::IsTweening(&key));
        },
        &key);
    Frames(30);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(TweenTest, KillOtherInCallbackLaterAndEarlierInOrder) {
    int earlyUpdates = 0, lateUpdates = 0;
    bool earlyDone = false, lateDone = false;
    // Declared up front because the killer's callback captures both, and late is only assigned
    // after the killer has been created.
    engine::Tween<float> early, late;
    early = Tweens::To(0.f, 1.f, 1.f).OnUpdate([&](float) { ++earlyUpdates; }).OnComplete([&] {
        earlyDone = true;
    });
    auto killer = Tweens::To(0.f, 1.f, 1.f).OnUpdate([&](float) {
        // The check keeps later updates from killing again once the id has ended.
        if (early.IsPlaying()) early.Kill();
        if (late.IsPlaying()) late.Kill();
    });
    late = Tweens::To(0.f, 1.f, 1.f).OnUpdate([&](float) { ++lateUpdates; }).OnComplete([&] {
        lateDone = true;
    });
    Frames(200);
    EXPECT_EQ(earlyUpdates, 1);  // ran before the killer in the first pass
    EXPECT_EQ(lateUpdates, 0);   // killed before its turn in the same pass
    EXPECT_FALSE(earlyDone);
    EXPECT_FALSE(lateDone);
    EXPECT_FALSE(killer.IsPlaying());
}

TEST_F(TweenTest, CompleteAnotherFromInsideCallback) {
    int key = 0;
    std::vector<std::string> order;
    Tweens::Delay(
        5.f, [&] { order.push_back("other complete"); }, &key);
    Tweens::Delay(0.02f, [&] {
        order.push_back("first complete");
        // The other timer's completion runs inside this call, before it returns, which is why
        // "other complete" lands between the two entries.
        EXPECT_EQ(Tweens::Kill(&key, true), 1);
        order.push_back("after kill");
    });
    Frames(10);
    EXPECT_EQ(order, (std::vector<std::string>{"first complete", "other complete", "after kill"}));
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsWithoutCompleting) {
    auto* go = engine::GameObject::Create("Mover");
    int updates = 0;
    bool done = false;
    Tweens::To(0.f, 1.f, 1.f)
        .SetTarget(go)
        .OnUpdate([&](float v) {
            ++updates;
            // Uses the raw pointer without a check. That holds only because updates stop as soon
            // as the target is destroyed.
            go->transform()->SetLocalPosition(Vec3(v, 0, 0));
        })
        .OnComplete([&] { done = true; });
    Frames(10);
    EXPECT_TRUE(Tweens::IsTweening(go));
    // Taken while the object is still alive; after the destruction go may no longer be used, and
    // only the handle can be asked.
    engine::Handle<engine::GameObject> h(go);
    engine::Destroy(go);
    Frames(1);  // destruction happens at the end of this frame
    EXPECT_TRUE(h.IsNull());
    // Read after the destroying frame, since the tween may still update once in that frame before
    // the object goes.
    int before = updates;
    Frames(200);
    EXPECT_EQ(updates, before);
    EXPECT_FALSE(done);
    EXPECT_FALSE(Tweens::IsTweening(h));
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, DestroyImmediateOfTargetInsideItsOwnUpdate) {
    auto* go = engine::GameObject::Create("Popper");
    engine::Handle<engine::GameObject> h(go);
    bool done = false;
    int otherUpdates = 0;
    Tweens::To(0.f, 1.f, 0.05f)
        .SetTarget(h)
        .OnUpdate([&](float v) {
            // With the default ease the values are 0.36 on frame 1 and 0.64 on frame 2, so the
            // object dies on frame 2. The second tween has run once by then.
            if (v > 0.5f && h) engine::DestroyImmediate(h.Get());
        })
        .OnComplete([&] { done = true; });
    // A second tween of the same object, later in order: must not run once it is gone.
    Tweens::To(0.f, 1.f, 1.f).SetTarget(h).OnUpdate([&](float) {
        EXPECT_FALSE(h.IsNull());
        ++otherUpdates;
    });
    Frames(30);
    EXPECT_TRUE(h.IsNull());
    EXPECT_GT(otherUpdates, 0);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, HandleAndPointerTargetsMatch) {
    auto* go = engine::GameObject::Create("Panel");
    Tweens::To(0.f, 1.f, 1.f).SetTarget(engine::Handle<engine::GameObject>(go));
    Tweens::To(0.f, 1.f, 1.f).SetTarget(go->transform());  // another object: its own target
    EXPECT_TRUE(Tweens::IsTweening(go));
    // A target set by handle is found by pointer and the other way round. The count is 1 because
    // the transform's tween has a separate target, although both belong to one object.
    EXPECT_EQ(Tweens::Kill(engine::Handle<engine::GameObject>(go)), 1);
    EXPECT_FALSE(Tweens::IsTweening(go));
    EXPECT_TRUE(Tweens::IsTweening(go->transform()));
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledButNotUnscaled) {
    int scaledUpdates = 0;
    bool unscaledDone = false, scaledDone = false;
    Tweens::To(0.f, 1.f, 0.1f).OnUpdate([&](float) { ++scaledUpdates; }).OnComplete([&] {
        scaledDone = true;
    });
    // Counts host time, so its 0.05 s delay and 0.1 s duration pass within the 0.5 s below even at
    // scale 0.
    Tweens::To(0.f, 1.f, 0.1f).SetUnscaledTime().SetDelay(0.05f).OnComplete([&] {
        unscaledDone = true;
    });
    engine::Time::SetTimeScale(0);
    Frames(50);
    EXPECT_EQ(scaledUpdates, 0);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(unscaledDone);
    // The frozen tween was held, not dropped: it carries on once time moves again.
    engine::Time::SetTimeScale(1);
    Frames(50);
    EXPECT_TRUE(scaledDone);
}

TEST_F(TweenTest, ScaledTimeFollowsTimeScale) {
    bool done = false;
    Tweens::Delay(0.5f, [&] { done = true; });
    // Each 0.01 s frame now adds 0.005 s of game time, so the 0.5 s timer needs about 100 frames
    // instead of 50.
    engine::Time::SetTimeScale(0.5f);
    Frames(90);  // 0.45 s of game time
    EXPECT_FALSE(done);
    Frames(20);  // 0.55 s
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, TweenCreatedInCallbackStartsNextFrame) {
    int createdAt = -1;
    int firstUpdateAt = -1;
    Tweens::To(0.f, 1.f, 1.f).OnUpdate([&](float) {
        // Creates the inner tween only once, on the first update.
        if (createdAt >= 0) return;
        createdAt = engine::Time::frameCount();
        // Zero duration makes it update on its first advance, so firstUpdateAt shows exactly when
        // that was.
        Tweens::To(0.f, 1.f, 0.f).OnUpdate([&](float) {
            if (firstUpdateAt < 0) firstUpdateAt = engine::Time::frameCount();
        });
    });
    // The inner tween is added while the list is being advanced and must not join that same pass;
    // otherwise chained zero-length tweens could run on without end in one frame.
    Frames(1);
    EXPECT_EQ(firstUpdateAt, -1);
    Frames(1);
    EXPECT_EQ(firstUpdateAt, createdAt + 1);
}

TEST_F(TweenTest, CreationOrderIsAdvanceOrder) {
    std::vector<int> order;
    // The index is captured by value, because the callbacks run after the loop variable is gone.
    for (int i = 0; i < 5; ++i)
        Tweens::To(0.f, 1.f, 1.f).OnUpdate([&, i](float) { order.push_back(i); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// Callers may keep a handle after its tween has ended. Setters on it then change nothing, and Kill
// reports false even when asked to complete.
TEST_F(TweenTest, EndedIdIsSafeToUse) {
    auto t = Tweens::To(0.f, 1.f, 0.f);
    Frames(1);
    EXPECT_FALSE(t.IsPlaying());
    bool called = false;
    t.SetEase(Ease::OutBack).SetDelay(1).OnUpdate([&](float) { called = true; }).OnComplete([&] {
        called = true;
    });
    EXPECT_FALSE(t.Kill());
    EXPECT_FALSE(t.Kill(true));
    Frames(5);
    EXPECT_FALSE(called);
    // A handle that never had a tween behaves the same way.
    engine::Tween<float> none;
    EXPECT_FALSE(none.IsPlaying());
    none.SetEase(Ease::Linear);
}

TEST_F(TweenTest, BadDurationIsLoggedAndTreatedAsZero) {
    int problems = engine::Log::ProblemCount();
    bool done = false;
    Tweens::To(0.f, 1.f, -2.f).SetDelay(NAN).OnComplete([&] { done = true; });
    // One problem for the negative duration and one for the NaN delay. Both then count as 0, so a
    // single frame completes the tween.
    EXPECT_EQ(engine::Log::ProblemCount(), problems + 2);
    Frames(1);
    EXPECT_TRUE(done);
}

// No fixture, so no engine exists here. The calls must return a null id and zero counts instead of
// failing, and &t serves merely as some address to ask about.
TEST(TweenNoEngine, CallsWithoutEngineDoNothing) {
    auto t = Tweens::To(0.f, 1.f, 1.f).OnComplete([] {});
    EXPECT_TRUE(t.id().IsNull());
    EXPECT_FALSE(Tweens::IsTweening(&t));
    EXPECT_EQ(Tweens::Kill(&t), 0);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST(TweenEngines, AnIdFromAnEarlierEngineTouchesNothingLater) {
    // Outlives the first engine on purpose: the inner scope ends that engine before the second is
    // created.
    engine::Tween<float> old;
    {
        engine::Engine first;
        old = Tweens::To(0.f, 1.f, 1.f);
        EXPECT_TRUE(old.IsPlaying());
    }
    engine::Engine second;
    bool done = false;
    auto fresh = Tweens::To(0.f, 1.f, 1.f).OnComplete([&] { done = true; });
    // Ids must differ across engines. If the second engine handed out the same one, old.Kill()
    // would end a tween that old never started.
    EXPECT_NE(old.id(), fresh.id());
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_FALSE(old.Kill());
    EXPECT_TRUE(fresh.IsPlaying());
    second.RunFrames(120);
    EXPECT_TRUE(done);
}

}  // namespace

namespace {

TEST(TweenTargets, TweenOfATransformEndsWithItsObject) {
    engine::Engine engine;
    auto* go = engine::GameObject::Create("Blade");
    engine::Transform* tr = go->transform();
    bool done = false;
    Tweens::To(Vec3(1), Vec3(1.6f), 0.2f)
        .SetTarget(tr)
        .OnUpdate([&](Vec3 s) { tr->SetLocalScale(s); })
        .OnComplete([&] { done = true; });
    engine.RunFrames(5);
    EXPECT_TRUE(Tweens::IsTweening(tr));
    // Made before the destruction, because tr dangles once its object is gone.
    engine::Handle<engine::Transform> h(tr);
    engine::DestroyImmediate(go);
    // No frame has run since the object was destroyed: the query itself must notice that the
    // transform went with it.
    EXPECT_FALSE(Tweens::IsTweening(h));
    engine.RunFrames(50);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tweens::Count(), 0);
}

}  // namespace
