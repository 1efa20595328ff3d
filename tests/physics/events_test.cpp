// Trigger and collision callbacks: sequences, order, and objects that die inside a callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "physics_test_util.h"

using namespace ptest;
using Log = std::vector<std::string>;

namespace {

// A gate (static trigger box) and a ball falling through it. Created gate first, so the gate is
// the older side of the pair and hears of it first.
struct Gate {
    Env env;
    Log& log = env.log;
    GameObject* gate = nullptr;
    GameObject* ball = nullptr;
    Recorder* gateRec = nullptr;
    Recorder* ballRec = nullptr;

    explicit Gate(bool ballFirst = false) {
        engine::Physics::SetGravity(Vec3(0));
        if (ballFirst) MakeBall();
        gate = StaticBox("gate", Vec3(0, 0, 0), Vec3(2, 0.5f, 2), Vec3(0), true);
        gateRec = gate->AddComponent<Recorder>();
        gateRec->label = "gate";
        gateRec->log = &log;
        if (!ballFirst) MakeBall();
    }
    void MakeBall() {
        ball = Ball("ball", Vec3(0, 2, 0), 0.2f);
        Body(ball)->SetVelocity(Vec3(0, -5, 0));  // 0.1 m per step: several steps inside
        ballRec = ball->AddComponent<Recorder>();
        ballRec->label = "ball";
        ballRec->log = &log;
    }
    void Run(int steps = 60) { env.Step(steps); }
};

TEST(Triggers, EnterStayExitThroughAGate) {
    Gate g;
    int stays = 0;
    g.gateRec->react = [&](Recorder&, const std::string& e, GameObject*) {
        stays += e == "TriggerStay";
    };
    g.Run();
    EXPECT_EQ(g.log, (Log{"gate.TriggerEnter:ball", "ball.TriggerEnter:gate",
                          "gate.TriggerExit:ball", "ball.TriggerExit:gate"}));
    // Inside for (0.5 + 0.4) / 0.1 steps, give or take one at each end.
    EXPECT_GE(stays, 7);
    EXPECT_LE(stays, 10);
    // A trigger never slows what passes through it.
    EXPECT_NEAR(Body(g.ball)->velocity().y, -5.0f, 1e-4f);
}

TEST(Triggers, ScriptsAddedOrRemovedDuringAPairAreHeardOrNot) {
    Gate g;
    DestroyImmediate(g.ballRec);
    g.Run(20);  // the ball is inside the gate
    auto* late = g.ball->AddComponent<Recorder>();
    late->label = "late";
    late->log = &g.log;
    DestroyImmediate(g.gateRec);
    g.Run(40);
    EXPECT_EQ(g.log, (Log{"gate.TriggerEnter:ball", "late.TriggerExit:gate"}));
}

TEST(Triggers, OrderFollowsCreationNotSides) {
    Gate g(/*ballFirst=*/true);
    g.Run();
    EXPECT_EQ(g.log, (Log{"ball.TriggerEnter:gate", "gate.TriggerEnter:ball",
                          "ball.TriggerExit:gate", "gate.TriggerExit:ball"}));
}

// What happens when the gate's own Enter callback does something to the ball or itself.
struct DeathCase {
    const char* name;
    bool ballFirst;
    std::function<void(Gate&)> act;  // run once, inside the first Enter callback
    Log expected;
    std::function<void(Gate&)> setup = nullptr;  // run before the first step
};

// A listening sphere under the ball, part of the ball's body.
GameObject* Rider(Gate& g, const std::string& name, Vec3 local, bool trigger) {
    GameObject* r = GameObject::Create(name, g.ball->transform());
    r->transform()->SetLocalPosition(local);
    auto* s = r->AddComponent<engine::SphereCollider>();
    s->SetRadius(0.2f);
    s->SetIsTrigger(trigger);
    auto* rec = r->AddComponent<Recorder>();
    rec->label = name;
    rec->log = &g.log;
    return r;
}

void PrintTo(const DeathCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerDeath : public ::testing::TestWithParam<DeathCase> {};

TEST_P(TriggerDeath, Sequence) {
    const DeathCase& c = GetParam();
    Gate g(c.ballFirst);
    bool done = false;
    auto once = [&](Recorder&, const std::string& e, GameObject*) {
        if (e == "TriggerEnter" && !done) {
            done = true;
            c.act(g);
        }
    };
    (c.ballFirst ? g.ballRec : g.gateRec)->react = once;
    if (c.setup) c.setup(g);
    g.Run();
    EXPECT_EQ(g.log, c.expected) << c.name;
    EXPECT_GE(g.env.world().stepCount(), 60u);  // the world kept stepping
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerDeath,
    ::testing::Values(
        DeathCase{"gate destroys the ball (end of frame)",
                  false,
                  [](Gate& g) { engine::Destroy(g.ball); },
                  {"gate.TriggerEnter:ball", "gate.TriggerExit:ball"}},
        DeathCase{"gate destroys the ball at once",
                  false,
                  [](Gate& g) { engine::DestroyImmediate(g.ball); },
                  {"gate.TriggerEnter:ball", "gate.TriggerExit:ball"}},
        DeathCase{"gate switches itself off",
                  false,
                  [](Gate& g) { g.gate->SetActive(false); },
                  {"gate.TriggerEnter:ball"}},
        DeathCase{"gate destroys itself",
                  false,
                  [](Gate& g) { engine::Destroy(g.gate); },
                  {"gate.TriggerEnter:ball"}},
        DeathCase{"ball destroys the gate",
                  true,
                  [](Gate& g) { engine::Destroy(g.gate); },
                  {"ball.TriggerEnter:gate", "ball.TriggerExit:gate"}},
        DeathCase{"ball switches itself off",
                  true,
                  [](Gate& g) { g.ball->SetActive(false); },
                  {"ball.TriggerEnter:gate"}},
        DeathCase{"gate disables its collider",
                  false,
                  [](Gate& g) { g.gate->GetComponent<Collider>()->SetEnabled(false); },
                  {"gate.TriggerEnter:ball"}},
        DeathCase{"gate disables the ball's script",
                  false,
                  [](Gate& g) { g.ballRec->SetEnabled(false); },
                  {"gate.TriggerEnter:ball", "gate.TriggerExit:ball"}},
        // The rider enters in the same step, after the ball in dispatch order.
        DeathCase{"gate destroys the ball while its child is inside too",
                  false,
                  [](Gate& g) { engine::Destroy(g.ball); },
                  {"gate.TriggerEnter:ball", "gate.TriggerExit:ball"},
                  [](Gate& g) { Rider(g, "rider", Vec3(0.5f, 0, 0), true); }},
        DeathCase{"gate destroys the ball while its solid child is inside too",
                  false,
                  [](Gate& g) { engine::Destroy(g.ball); },
                  {"gate.TriggerEnter:ball", "gate.TriggerExit:ball"},
                  [](Gate& g) { Rider(g, "rider", Vec3(0.5f, 0, 0), false); }},
        // Sensors on the ball's body hear the gate, never the ball or each other.
        DeathCase{"ball carries two sensors of its own",
                  false,
                  [](Gate&) {},
                  {"gate.TriggerEnter:ball", "ball.TriggerEnter:gate", "gate.TriggerEnter:s1",
                   "s1.TriggerEnter:gate", "ball.TriggerEnter:gate", "gate.TriggerEnter:s2",
                   "s2.TriggerEnter:gate", "ball.TriggerEnter:gate", "gate.TriggerExit:ball",
                   "ball.TriggerExit:gate", "gate.TriggerExit:s1", "s1.TriggerExit:gate",
                   "ball.TriggerExit:gate", "gate.TriggerExit:s2", "s2.TriggerExit:gate",
                   "ball.TriggerExit:gate"},
                  [](Gate& g) {
                      // Stacked above the ball, so they reach and leave the gate after it, one
                      // by one, whatever the broadphase.
                      Rider(g, "s1", Vec3(0, 0.15f, 0), true);
                      Rider(g, "s2", Vec3(0, 0.3f, 0), true);
                  }}),
    [](const ::testing::TestParamInfo<DeathCase>& i) { return "case" + std::to_string(i.index); });

TEST(Triggers, TwoBallsInOneStepOnlyTheFirstCountsWhenTheDoorCloses) {
    Env env;
    engine::Physics::SetGravity(Vec3(0));
    GameObject* door = StaticBox("door", Vec3(0), Vec3(3, 0.5f, 1), Vec3(0), true);
    Log& log = env.log;
    auto* rec = door->AddComponent<Recorder>();
    rec->label = "door";
    rec->log = &log;
    rec->react = [&](Recorder&, const std::string& e, GameObject*) {
        if (e == "TriggerEnter") door->SetActive(false);
    };
    for (int i = 0; i < 2; ++i) {
        GameObject* b = Ball("ball" + std::to_string(i), Vec3(float(i) - 0.5f, 1, 0), 0.2f);
        Body(b)->SetVelocity(Vec3(0, -5, 0));
    }
    env.Step(30);
    EXPECT_EQ(log, (Log{"door.TriggerEnter:ball0"}));
}

TEST(Triggers, ScriptOnTheBodyObjectHearsChildTriggers) {
    // A kinematic body with a trigger on a child: the child's script and the body's script
    // both hear a static collider it sweeps over.
    Env env;
    StaticBox("post", Vec3(3, 0, 0), Vec3(0.5f, 2, 0.5f));
    GameObject* root = GameObject::Create("sweeper");
    auto* kin = root->AddComponent<engine::Rigidbody>();
    kin->SetIsKinematic(true);
    GameObject* child = GameObject::Create("sensor", root->transform());
    auto* box = child->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    Log& log = env.log;
    auto* rootRec = root->AddComponent<Recorder>();
    rootRec->label = "root";
    rootRec->log = &log;
    auto* childRec = child->AddComponent<Recorder>();
    childRec->label = "sensor";
    childRec->log = &log;
    for (int i = 1; i <= 60; ++i) {
        kin->MovePosition(Vec3(0.1f * float(i), 0, 0));
        env.Step();
    }
    EXPECT_EQ(log, (Log{"sensor.TriggerEnter:post", "root.TriggerEnter:post",
                        "sensor.TriggerExit:post", "root.TriggerExit:post"}));
}

TEST(Triggers, StaticTriggerAndStaticColliderNeverReport) {
    Env env;
    GameObject* a = StaticBox("a", Vec3(0), Vec3(1), Vec3(0), true);
    StaticBox("b", Vec3(0.2f, 0, 0), Vec3(1));
    Log& log = env.log;
    auto* rec = a->AddComponent<Recorder>();
    rec->log = &log;
    env.Step(5);
    EXPECT_TRUE(log.empty());
}

TEST(Collisions, EnterStayExitWithContactsAndRelativeVelocity) {
    Env env;
    GameObject* ground = StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* ball = Ball("ball", Vec3(0, 1, 0), 0.25f);
    Body(ball)->SetVelocity(Vec3(0, -4, 0));
    Log& log = env.log;
    auto* br = ball->AddComponent<Recorder>();
    br->label = "ball";
    br->log = &log;
    auto* gr = ground->AddComponent<Recorder>();
    gr->label = "ground";
    gr->log = &log;
    env.Step(30);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "ground.CollisionEnter:ball");
    EXPECT_EQ(log[1], "ball.CollisionEnter:ground");
    const Collision& atBall = br->collisions.front();
    ASSERT_FALSE(atBall.contacts.empty());
    EXPECT_GT(atBall.contacts[0].normal.y, 0.99f);  // from the ground towards the ball
    EXPECT_NEAR(atBall.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_GT(atBall.relativeVelocity.y, 3.0f);  // the ground's velocity minus the ball's
    EXPECT_EQ(atBall.rigidbody, nullptr);
    EXPECT_EQ(atBall.gameObject, ground);
    const Collision& atGround = gr->collisions.front();
    EXPECT_LT(atGround.contacts[0].normal.y, -0.99f);
    EXPECT_EQ(atGround.rigidbody, Body(ball));
    // Lift the ball off: Exit for both.
    log.clear();
    Body(ball)->SetVelocity(Vec3(0, 5, 0));
    env.Step(10);
    EXPECT_EQ(log, (Log{"ground.CollisionExit:ball", "ball.CollisionExit:ground"}));
}

TEST(Collisions, StayIsReportedEveryStep) {
    Env env;
    GameObject* ground = StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    Ball("ball", Vec3(0, 0.25f, 0), 0.25f);
    Log& log = env.log;
    auto* rec = ground->AddComponent<Recorder>();
    rec->log = &log;
    rec->stays = true;
    env.Step(10);
    ASSERT_EQ(log.size(), 10u);
    EXPECT_EQ(log[0], "r.CollisionEnter:ball");
    for (size_t i = 1; i < log.size(); ++i) EXPECT_EQ(log[i], "r.CollisionStay:ball");
}

TEST(Collisions, BoxSwallowsBallsWithDeferredDestroy) {
    // A catching box destroys each ball in its Enter; every ball is counted once.
    Env env;
    GameObject* box = StaticBox("box", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    int caught = 0;
    auto* rec = box->AddComponent<Recorder>();
    rec->react = [&](Recorder&, const std::string& e, GameObject* other) {
        if (e == "CollisionEnter" && other && other->CompareTag("power")) {
            ++caught;
            engine::Destroy(other);
        }
    };
    for (int i = 0; i < 10; ++i) {
        GameObject* b = Ball("ball", Vec3(float(i) * 0.6f - 3, 1 + 0.1f * float(i), 0), 0.2f);
        b->SetTag("power");
    }
    env.Step(60);
    EXPECT_EQ(caught, 10);
    EXPECT_EQ(env.world().bodyCount(), 0);
}

TEST(Collisions, KinematicAgainstStaticReportsNothing) {
    Env env;
    GameObject* wall = StaticBox("wall", Vec3(1, 0, 0), Vec3(0.5f, 2, 2));
    GameObject* k = GameObject::Create("k");
    k->AddComponent<engine::BoxCollider>();
    k->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    Log& log = env.log;
    auto* rec = wall->AddComponent<Recorder>();
    rec->log = &log;
    for (int i = 1; i <= 20; ++i) {
        Body(k)->MovePosition(Vec3(0.05f * float(i), 0, 0));
        env.Step();
    }
    EXPECT_TRUE(log.empty());
}

TEST(Collisions, DispatchOrderIsStableAcrossRuns) {
    auto run = [] {
        Env env;
        Log& log = env.log;
        GameObject* ground = StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
        auto* gr = ground->AddComponent<Recorder>();
        gr->label = "ground";
        gr->log = &log;
        for (int i = 0; i < 8; ++i) {
            GameObject* b = Ball("b" + std::to_string(i), Vec3(float(7 - i) * 0.6f, 0.5f, 0), 0.2f);
            auto* r = b->AddComponent<Recorder>();
            r->label = b->name();
            r->log = &log;
        }
        env.Step(40);
        return log;
    };
    Log first = run();
    EXPECT_EQ(first, run());
    ASSERT_GE(first.size(), 16u);
    // All eight land in the same step; pairs go in creation order of the balls.
    EXPECT_EQ(first[0], "ground.CollisionEnter:b0");
    EXPECT_EQ(first[1], "b0.CollisionEnter:ground");
    EXPECT_EQ(first[2], "ground.CollisionEnter:b1");
}

// Scripts that answer only some contact callbacks: what they answer still arrives every time,
// and pairs of scripts that answer nothing of a kind stop being followed.
struct PartialScript : engine::Script {
    ENGINE_COMPONENT(PartialScript)
};
struct EnterOnly : engine::Script {
    ENGINE_COMPONENT(EnterOnly)
    int* count = nullptr;
    void OnCollisionEnter(const Collision&) override { ++*count; }
};
struct StayOnly : engine::Script {
    ENGINE_COMPONENT(StayOnly)
    int* count = nullptr;
    void OnCollisionStay(const Collision&) override { ++*count; }
};
struct ExitOnly : engine::Script {
    ENGINE_COMPONENT(ExitOnly)
    int* count = nullptr;
    void OnCollisionExit(const Collision&) override { ++*count; }
};
struct TriggersOnly : engine::Script {
    ENGINE_COMPONENT(TriggersOnly)
    int* count = nullptr;
    void OnTriggerEnter(Collider&) override { ++*count; }
};

TEST(Collisions, ScriptsHearWhatTheyAnswerAndPairsNobodyAnswersAreDropped) {
    // A ball lands three times and is lifted twice; a recorder that answers everything gives
    // the reference count of each callback.
    // The count outlives the engine, which gives Exit once more as it shuts down.
    auto run = [](const std::function<void(GameObject*, int*)>& add, size_t* tracked) {
        int count = 0;
        auto env = std::make_unique<Env>();
        StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
        GameObject* ball = Ball("ball", Vec3(0, 0.6f, 0), 0.25f);
        add(ball, &count);
        for (int lift = 0; lift < 2; ++lift) {
            env->Step(40);
            Body(ball)->SetVelocity(Vec3(0, 3, 0));
            env->Step(10);
        }
        env->Step(60);
        if (tracked) *tracked = env->world().trackedContactPairs();
        env.reset();
        return count;
    };
    std::vector<std::string> log;
    run(
        [&](GameObject* g, int*) {
            auto* r = g->AddComponent<Recorder>();
            r->log = &log;
            r->stays = true;
        },
        nullptr);
    auto heard = [&](const std::string& e) {
        return int(std::count(log.begin(), log.end(), "r." + e + ":ground"));
    };
    ASSERT_EQ(heard("CollisionEnter"), 3);
    ASSERT_EQ(heard("CollisionExit"), 3);

    struct Row {
        const char* name;
        std::function<void(GameObject*, int*)> add;
        int expected;
        bool trackedAtRest;  // the resting pair is still followed at the end
    };
    const std::vector<Row> rows = {
        {"marker", [](GameObject* g, int*) { g->AddComponent<PartialScript>(); }, 0, false},
        {"enter", [](GameObject* g, int* n) { g->AddComponent<EnterOnly>()->count = n; },
         heard("CollisionEnter"), true},
        {"stay", [](GameObject* g, int* n) { g->AddComponent<StayOnly>()->count = n; },
         heard("CollisionStay"), true},
        {"exit", [](GameObject* g, int* n) { g->AddComponent<ExitOnly>()->count = n; },
         heard("CollisionExit"), true},
        {"triggers", [](GameObject* g, int* n) { g->AddComponent<TriggersOnly>()->count = n; }, 0,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        size_t tracked = 0;
        EXPECT_EQ(run(row.add, &tracked), row.expected);
        EXPECT_EQ(tracked, row.trackedAtRest ? 1u : 0u);
    }
}

// A pair nobody answered is passed over from the caches alone; whatever can make someone
// answer it must be seen at once: a listener added to either side, a collider moved under a
// body whose object listens, or a listening collider moved under the silent body (no component
// list changes in the last two).
TEST(Collisions, APassedOverPairIsHeardOnceSomeoneAnswersIt) {
    struct Row {
        const char* name;
        // Makes someone answer the resting pair; its Enter is counted in *n.
        std::function<void(GameObject* ground, GameObject* ball, GameObject* other,
                           GameObject* loose, int* n)>
            change;
    };
    const std::vector<Row> rows = {
        {"listener on the ball", [](GameObject*, GameObject* ball, GameObject*, GameObject*,
                                    int* n) { ball->AddComponent<EnterOnly>()->count = n; }},
        {"listener on the ground", [](GameObject* ground, GameObject*, GameObject*, GameObject*,
                                      int* n) { ground->AddComponent<EnterOnly>()->count = n; }},
        {"collider moved under a listening body",
         [](GameObject*, GameObject* ball, GameObject* other, GameObject*, int*) {
             ball->transform()->GetChild(0)->SetParent(other->transform());
         }},
        {"listening collider moved under the silent body",
         [](GameObject*, GameObject* ball, GameObject*, GameObject* loose, int*) {
             loose->transform()->SetParent(ball->transform());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int count = 0;
        auto env = std::make_unique<Env>();
        GameObject* ground = StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
        ground->AddComponent<PartialScript>();
        // The ball touches the ground with a collider of a child object.
        GameObject* ball = GameObject::Create("ball");
        ball->transform()->SetPosition(Vec3(0, 0.6f, 0));
        ball->AddComponent<engine::Rigidbody>();
        ball->AddComponent<PartialScript>();
        GameObject* shape = GameObject::Create("shape", ball->transform());
        shape->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        // A body floating above, touching nothing, whose object listens.
        GameObject* other = Ball("other", Vec3(3, 3, 0));
        Body(other)->SetUseGravity(false);
        other->AddComponent<EnterOnly>()->count = &count;
        // A listening static collider on the ground beside the ball (static pairs never report).
        GameObject* loose = GameObject::Create("loose");
        loose->transform()->SetPosition(Vec3(1, 0.25f, 0));
        loose->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        loose->AddComponent<EnterOnly>()->count = &count;
        // Landing, lifted, landing again: by then both marker scripts are known to answer
        // nothing, and the resting pair is passed over.
        env->Step(40);
        Body(ball)->SetVelocity(Vec3(0, 3, 0));
        env->Step(60);
        ASSERT_EQ(env->world().trackedContactPairs(), 0u);
        ASSERT_EQ(count, 0);
        row.change(ground, ball, other, loose, &count);
        env->Step(5);
        EXPECT_EQ(count, 1);
    }
}

}  // namespace
