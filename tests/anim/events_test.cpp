/*
 * Checks when animation events fire and who receives them. Events listed in a controller go out as
 * messages to scripts on the animated object, while those added in code call a function. Both are
 * placed by normalized time within a state, so the frame counts turn that into seconds: 0.5 of a
 * 0.5 s clip is reached 0.25 s in.
 */
#include <gtest/gtest.h>

#include "tests/anim/anim_env.h"

using namespace engine;
using test::EventCounter;

namespace {

class Events : public test::AnimTest {};

constexpr const char* kLooping = R"({"states": [
  {"name": "walk", "clip": {"length": 0.5, "loop": true}, "events": [
      {"normalizedTime": 0.0, "message": "OnStep"},
      {"normalizedTime": 0.5, "message": "OnStrike"}]},
  {"name": "once", "clip": {"length": 0.5},
   "events": [{"normalizedTime": 0.5, "message": "OnStrike"}]}
]})";

TEST_F(Events, FireOncePerLoop) {
    GameObject* man = MakeMan();
    auto* counter = man->AddComponent<EventCounter>();
    int steps = 0;
    counter->OnMessage("OnStep", [&steps](const std::string&) { ++steps; });
    auto* a = man->GetComponent<Animator>();
    a->controller = test::Controller(kLooping);
    // 1 + 479 frames: 4.79 s of a 0.5 s loop. Steps at 0, 0.5, ..., 4.5 s; strikes at
    // 0.25, 0.75, ..., 4.75 s.
    Frames(480);
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(counter->strikes, 10);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 9.58f, 1e-3f);
}

TEST_F(Events, NonLoopingStateFiresOnce) {
    GameObject* man = MakeMan();
    auto* counter = man->AddComponent<EventCounter>();
    auto* a = man->GetComponent<Animator>();
    a->controller = test::Controller(kLooping);
    a->Play("once");
    // 2.99 s, nearly six clip lengths: normalized time runs on past 1, but the event's point is
    // passed once.
    Frames(300);
    EXPECT_EQ(counter->strikes, 1);
    EXPECT_GT(a->GetCurrentAnimatorStateInfo().normalizedTime, 5.0f);
    a->Play("once");  // entering again arms it again
    Frames(30);
    EXPECT_EQ(counter->strikes, 2);
}

TEST_F(Events, ControllerEventsFromAFileReachScripts) {
    GameObject* man = MakeMan();
    auto* counter = man->AddComponent<EventCounter>();
    auto* a = man->GetComponent<Animator>();
    a->Play("Attack_danji");  // event at 0.5 of a 0.5 s clip at speed 2: 0.125 s in
    // The first frame adds no time, so 13 frames reach 0.12 s, short of 0.125, and two more reach
    // 0.14.
    Frames(13);
    EXPECT_EQ(counter->strikes, 0);
    Frames(2);
    EXPECT_EQ(counter->strikes, 1);
    Frames(100);
    EXPECT_EQ(counter->strikes, 1);
}

TEST_F(Events, CodeEventsCallTheirFunction) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    int hits = 0;
    a->AddEvent("idel", 0.5f, [&hits] { ++hits; });
    Frames(261);  // 2.6 s of a 1 s loop: 0.5, 1.5, 2.5
    EXPECT_EQ(hits, 3);
    // Copies do not inherit code events.
    GameObject* copy = Instantiate(man);
    // The original passes 3.5 s and adds one hit. The copy starts over and passes 0.5 s of its own
    // loop, so an inherited event would make five.
    Frames(100);
    EXPECT_EQ(hits, 4);
    (void)copy;
}

TEST_F(Events, AnEventThatLeavesTheStateStopsTheRest) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    a->controller = test::Controller(kLooping);
    std::vector<std::string> order;
    a->AddEvent("walk", 0.2f, [&] {
        order.push_back("first");
        a->Play("once");
    });
    // Same time as the event above, so both fall due in one step; once the first has switched to
    // another state, this one must be dropped.
    a->AddEvent("walk", 0.2f, [&] { order.push_back("second"); });
    Frames(30);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("once"));
}

TEST_F(Events, AnEventMayDestroyItsObject) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    Handle<GameObject> h(man);
    // The object and its animator go away inside the animator's own callback, so the animator must
    // not go on to the second event when it returns.
    a->AddEvent("idel", 0.1f, [man] { DestroyImmediate(man); });
    a->AddEvent("idel", 0.1f, [] { ADD_FAILURE() << "ran after its object was destroyed"; });
    Frames(20);
    EXPECT_FALSE(h);
    Frames(5);
}

TEST_F(Events, UnansweredMessageLogsOnceAndGoesOn) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    a->controller = test::Controller(kLooping);
    // Nothing on this object answers OnStep or OnStrike; about four loops of them must not add to
    // the problem count.
    int before = Log::ProblemCount();
    Frames(200);
    EXPECT_EQ(Log::ProblemCount(), before);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("walk"));
}

}  // namespace
