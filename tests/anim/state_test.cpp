/*
 * Checks the animator's playback clock: which state is current, how its normalized time grows and
 * what pose the bones then have. The tests run 0.01 s frames, and the first frame after a state is
 * entered shows its start without advancing, so 26 frames on a 1 s clip give 0.25. Requests show
 * in the state info at once, while bones change when a frame runs. The rest covers what may
 * disturb playback: bad names, missing clips or bones, swapped controllers, copies and disabling.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/json_fields.h"
#include "tests/anim/anim_env.h"

using namespace engine;

namespace {

class States : public test::AnimTest {};

TEST_F(States, StartsInTheDefaultStateAndNormalizedTimeGrows) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    ASSERT_NE(a->controller, nullptr);
    // Read before a frame has run: the default state must already be reported.
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("idel"));
    EXPECT_TRUE(info.IsName("Base Layer.idel"));
    EXPECT_FALSE(info.IsName("hit"));
    EXPECT_EQ(info.normalizedTime, 0.0f);
    Frames(1);  // the first pass shows the first pose without advancing
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    Frames(25);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-4f);
    // Looping: past 1 it keeps growing, while the pose wraps.
    Frames(100);
    info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("idel"));
    EXPECT_NEAR(info.normalizedTime, 1.25f, 1e-4f);
    EXPECT_TRUE(info.loop);
    EXPECT_EQ(info.length, 1.0f);
    // 126 frames in all make 1.25, so the pose is the one at 0.25 of the loop.
    EXPECT_NEAR(Bone(man, "Body")->localPosition().y, 1.05f, 1e-3f);
    EXPECT_NEAR(Bone(man, "Body/ArmL")->localEulerAngles().z, 22.5f, 1e-2f);
}

TEST_F(States, PlaySwitchesAndTheStateNeverChangesByItself) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    Frames(10);
    a->Play("Attack_danji");
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Attack_danji"));
    EXPECT_EQ(info.normalizedTime, 0.0f);
    EXPECT_EQ(info.length, 0.5f);
    EXPECT_FALSE(info.loop);
    Frames(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    // State speed 2 on a 0.5 s clip: 4 normalized units per second.
    Frames(10);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4f);
    // 70 advancing frames at 0.04 each make 2.8, far past the clip's end.
    Frames(60);
    info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Attack_danji"));
    EXPECT_NEAR(info.normalizedTime, 2.8f, 1e-3f);
    // A non-looping state holds its last pose.
    EXPECT_NEAR(Bone(man, "Body/ArmL")->localEulerAngles().z, 180.0f, 1e-2f);
    EXPECT_NEAR(Bone(man, "Body/ArmL")->localScale().x, 2.0f, 1e-4f);
}

TEST_F(States, PlayRestartsTheCurrentStateAndHonoursAStartTime) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    Frames(51);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
    a->Play("idel");
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    // The arguments after the name are the layer and the normalized start time, which takes effect
    // without a frame running.
    a->Play("idel", 0, 0.75f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.75f, 1e-6f);
}

TEST_F(States, SpeedAndTimeScaleScaleTheStep) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    a->speed = 2.0f;
    Frames(11);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-4f);
    a->speed = 1.0f;
    Time::SetTimeScale(0.5f);
    // Ten advancing frames at speed 2 gave 0.2; these add 20 x 0.01 x 0.5 = 0.1.
    Frames(20);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.3f, 1e-4f);
    Time::SetTimeScale(0.0f);
    Frames(20);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.3f, 1e-4f);
}

TEST_F(States, UnknownStateOrLayerChangesNothing) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    Frames(11);
    a->Play("Dance");
    a->CrossFade("Dance", 0.2f);
    // The state exists but layer 3 does not, so this must be ignored like the unknown names.
    a->Play("Attack_danji", 3);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("idel"));
    EXPECT_NEAR(info.normalizedTime, 0.1f, 1e-4f);
    EXPECT_FALSE(a->HasState("Dance"));
    EXPECT_TRUE(a->HasState("hit"));
}

TEST_F(States, StateWithAMissingClipStillCountsTime) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    a->Play("hit");
    Frames(51);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("hit"));
    // Without a clip to measure, the state counts as 1 s long, so 50 advancing frames make 0.5.
    EXPECT_EQ(info.length, 1.0f);
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
}

TEST_F(States, NoControllerMeansNoState) {
    GameObject* g = GameObject::Create("plain");
    auto* a = g->AddComponent<Animator>();
    a->Play("idel");
    Frames(2);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "");
    // With no state the name is empty, yet asking for an empty name must not match.
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo().IsName(""));
}

TEST_F(States, MissingBoneIsSkippedWithOneLine) {
    GameObject* man = MakeMan();
    // The default clip turns this bone. The rest of the pose must go on without it, so Body stands
    // at the same 1.05 as the full figure does at 0.25 of the loop.
    DestroyImmediate(Bone(man, "Body/ArmL")->gameObject());
    int before = Log::ProblemCount();
    Frames(26);
    EXPECT_EQ(Log::ProblemCount(), before);  // an information line, not a problem
    EXPECT_NEAR(Bone(man, "Body")->localPosition().y, 1.05f, 1e-3f);
}

TEST_F(States, SwappingTheControllerStartsItsDefaultState) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    Frames(30);
    a->controller =
        test::Controller(R"({"defaultState": "b", "states": [{"name": "a"}, {"name": "b"}]})");
    // State b is second in the list, which tells the named default from the first state, and the
    // swap must show before a frame runs.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("b"));
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("b"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

TEST_F(States, ACopyStartsOverInTheDefaultState) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    a->Play("Attack_danji");
    Frames(11);
    GameObject* copy = Instantiate(man);
    auto* ca = copy->GetComponent<Animator>();
    EXPECT_EQ(ca->controller, a->controller);
    EXPECT_TRUE(ca->GetCurrentAnimatorStateInfo().IsName("idel"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Attack_danji"));
    // 30 advancing frames put the copy at 0.3 of its loop, 27 degrees, while the original is past
    // the end of its attack and holds 180.
    Frames(31);
    // The copy drives its own bones, not the original's.
    EXPECT_NEAR(copy->transform()->Find("Body/ArmL")->localEulerAngles().z, 27.0f, 1e-2f);
    EXPECT_NEAR(Bone(man, "Body/ArmL")->localEulerAngles().z, 180.0f, 1e-2f);
}

// A request made in Update shows its first pose to LateUpdate of the same frame.
class Requester : public Script {
  public:
    ENGINE_COMPONENT(Requester)
    float seenInLate = -1;
    std::string stateInLate;
    void Update() override {
        // The fifth frame is the last one the test runs, so what is left on the bones afterwards
        // is this request's first pose.
        if (Time::frameCount() == 5) gameObject()->GetComponent<Animator>()->Play("Attack_danji");
    }
    void LateUpdate() override {
        if (Time::frameCount() != 5) return;
        auto info = gameObject()->GetComponent<Animator>()->GetCurrentAnimatorStateInfo();
        stateInLate = info.name;
        seenInLate = info.normalizedTime;
    }
};

TEST_F(States, RequestInUpdateIsAppliedBeforeLateUpdate) {
    GameObject* man = MakeMan();
    auto* r = man->AddComponent<Requester>();
    // The arm must end at the attack's first pose, 0, and neither at this 45 nor at the few
    // degrees the default state has turned it by then.
    Bone(man, "Body/ArmL")->SetLocalEulerAngles(Vec3(0, 0, 45));
    Frames(5);
    EXPECT_EQ(r->stateInLate, "Attack_danji");
    EXPECT_EQ(r->seenInLate, 0.0f);
    EXPECT_NEAR(Bone(man, "Body/ArmL")->localEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(States, TemplateJsonAddsAnAnimator) {
    Json j = Json::parse(R"({"name": "fighter", "components": [
        {"type": "Animator", "controller": "Anim/man", "speed": 0.5}],
        "children": [{"name": "Body", "children": [{"name": "ArmL"}]}]})");
    FieldContext ctx;
    ctx.file = "inline";
    GameObject* tmpl = Resources::BuildTree(j, nullptr, true, ctx);
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(ctx.ok);
    GameObject* g = Instantiate(tmpl);
    auto* a = g->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->speed, 0.5f);
    // 20 advancing frames of 0.01 s at the template's speed of 0.5 make 0.1.
    Frames(21);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-4f);
}

TEST_F(States, DisabledAnimatorStandsStillAndKeepsItsState) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    Frames(11);
    a->SetEnabled(false);
    Frames(50);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-4f);
    a->SetEnabled(true);
    // Enabling again does not enter the state anew: there is no frame without advance, so all ten
    // count and 0.1 becomes 0.2.
    Frames(10);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-4f);
    // Switching off and on must not leave the animator registered twice.
    EXPECT_EQ(AnimatorSystem::Get().count(), 1u);
}

}  // namespace

namespace {

TEST_F(States, ControllerBuiltInCodeMayGrowWhilePlaying) {
    GameObject* man = MakeMan();
    auto* a = man->GetComponent<Animator>();
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->states.push_back(AnimatorState{.name = "stand"});
    a->controller = ctrl;
    Frames(3);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "lift";
    clip->length = 1;
    clip->curves.push_back(BoneCurve{.path = "Body", .position = {{0, Vec3(0, 3, 0)}}});
    // Growing the vector may move its elements, so a pointer to the state being played would not
    // survive this. The controller object stays the same, so the new state has to be found without
    // a swap.
    ctrl->states.push_back(AnimatorState{.name = "lift", .clip = clip});
    a->Play("lift");
    Frames(1);
    EXPECT_EQ(Bone(man, "Body")->localPosition(), Vec3(0, 3, 0));
}

}  // namespace
