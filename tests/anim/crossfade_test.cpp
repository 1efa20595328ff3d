/*
 * Checks the blend from a bone's present pose into a new state. The new state becomes current at
 * once, while the pose moves over from where it was in the given seconds. Each test requests a
 * fade, steps 0.01 s frames and reads the bone or the state's time; the first frame after a
 * request adds no time.
 */
#include <gtest/gtest.h>

#include "tests/anim/anim_env.h"

using namespace engine;

namespace {

// Two still poses of one bone: "low" at y 0 unrotated, "high" at y 2 turned 90 about Z.
constexpr const char* kPoses = R"({"states": [
  {"name": "low", "clip": {"length": 1, "loop": true,
     "curves": [{"path": "Body", "position": [[0, 0, 0, 0]], "rotation": [[0, 0, 0, 0]]}]}},
  {"name": "high", "clip": {"length": 1, "loop": true,
     "curves": [{"path": "Body", "position": [[0, 0, 2, 0]], "rotation": [[0, 0, 0, 90]]}]}}
]})";

class CrossFade : public test::AnimTest {};

TEST_F(CrossFade, BlendsFromTheCurrentPoseOverTheGivenSeconds) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    a->controller = test::Controller(kPoses);
    Frames(5);
    Transform* body = Bone(man, "Body");
    EXPECT_EQ(body->localPosition(), Vec3(0, 0, 0));

    a->CrossFade("high", 0.2f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("high"));
    EXPECT_TRUE(a->IsInTransition());
    Frames(1);  // first pass: still the pose it blends from
    EXPECT_NEAR(body->localPosition().y, 0.0f, 1e-5f);
    // 0.1 s of the 0.2 s fade: y is half of 2 and the turn half of 90. The new state's own time
    // runs as well, to 0.1 of its 1 s clip.
    Frames(10);  // half-way
    EXPECT_NEAR(body->localPosition().y, 1.0f, 1e-3f);
    EXPECT_NEAR(body->localEulerAngles().z, 45.0f, 0.05f);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-4f);
    Frames(10);
    EXPECT_NEAR(body->localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(body->localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_FALSE(a->IsInTransition());
}

TEST_F(CrossFade, RestartsTheStateAtZero) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    // One frame at zero and 40 that advance: 0.4 s of a 1 s loop.
    Frames(41);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4f);
    a->CrossFade("idel", 0.1f);
    // Asking for the state already playing still rewinds it, before a frame has run.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    Frames(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

TEST_F(CrossFade, ZeroTimeIsAPlainSwitch) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    a->controller = test::Controller(kPoses);
    Frames(3);
    a->CrossFade("high", 0.0f);
    EXPECT_FALSE(a->IsInTransition());
    Frames(1);
    EXPECT_NEAR(Bone(man, "Body")->localPosition().y, 2.0f, 1e-6f);
}

TEST_F(CrossFade, ANewRequestMidBlendBlendsFromWhereItIs) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    a->controller = test::Controller(kPoses);
    Frames(2);
    a->CrossFade("high", 0.2f);
    Frames(11);  // y = 1
    a->CrossFade("low", 0.1f);
    // One frame without advance and five of 0.01 s. A blend that started from the full high pose,
    // y 2, would stand at 1 here instead of 0.5.
    Frames(6);  // half of 0.1 s from y 1 to y 0
    EXPECT_NEAR(Bone(man, "Body")->localPosition().y, 0.5f, 1e-3f);
}

}  // namespace
