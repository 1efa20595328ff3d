/*
 * Checks the order in which scripts get their callbacks, by letting probes write label and hook
 * name into one shared call log and comparing that log with a list. Each table case runs in its
 * own engine: the log is cleared, the case's function acts on objects and may run frames, and the
 * outcome is compared as a whole. Markers pushed between the steps show whether a callback came
 * during a call or only later. The separate frame tests cover fixed steps, system phases and the
 * lists of scripts that the engine calls for each per-frame hook.
 */
#include <gtest/gtest.h>

#include "tests/core/probe.h"

using namespace engine;
using test::CallLog;
using test::Probe;

namespace {

struct LifecycleCase {
    const char* name;
    std::function<void()> act;  // runs with a fresh engine
    std::vector<std::string> expected;
    // Off for cases that run frames only to reach Start or a deferred destroy; their per-frame
    // calls would otherwise have to be listed too.
    bool perFrameHooks = false;  // compare Update / FixedUpdate / LateUpdate too
};

// Without this GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

Probe* AddProbe(GameObject* g, const char* label) {
    // Label before Awake runs, so build inactive first when the object is active.
    bool wasActive = g->activeSelf();
    // Scripts already awake on the object get OnDisable and OnEnable from this round trip, so
    // probes belong on fresh objects, or the log has to be cleared afterwards. An object that was
    // inactive stays so, because its own flag is restored at the end.
    g->SetActive(false);
    Probe* p = g->AddComponent<Probe>();
    p->label = label;
    g->SetActive(wasActive);
    return p;
}

// Runs `act` the first time `probe` gets `hook` (a destruction started from a callback).
void OnFirst(Probe* probe, std::string hook, std::function<void()> act) {
    // Takes the place of whatever onHook the probe had. The done flag lives inside the closure,
    // which is why the lambda is mutable.
    probe->onHook = [hook = std::move(hook), act = std::move(act), done = false](
                        Probe&, const std::string& h) mutable {
        if (h != hook || done) return;
        // Set before act runs, because act may destroy further objects and must not be started
        // again from within itself.
        done = true;
        act();
    };
}

// root > mid > leaf, and root > side, each with a probe named after it.
struct Family {
    // Handles turn false once their object is destroyed, so a case can still ask about an object
    // that is gone.
    Handle<GameObject> root, mid, leaf, side;
    // Plain pointers, usable only as long as their probes exist; the cases use them before
    // destruction starts.
    Probe *r, *m, *l, *s;
    Family() {
        GameObject* a = GameObject::Create("root");
        GameObject* b = GameObject::Create("mid", a->transform());
        GameObject* c = GameObject::Create("leaf", b->transform());
        GameObject* d = GameObject::Create("side", a->transform());
        root = a, mid = b, leaf = c, side = d;
        r = AddProbe(a, "root"), m = AddProbe(b, "mid"), l = AddProbe(c, "leaf");
        s = AddProbe(d, "side");
        // Runs every Start now, and the log is emptied after it, so a case sees only the callbacks
        // it causes itself.
        Engine::Get().Frame(0.01);
        CallLog().clear();
    }
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, CallbackSequence) {
    // Has to exist before act, which reaches it through Engine::Get. It outlives act and the
    // comparison, so objects made by the case are still around when act returns.
    Engine e;
    CallLog().clear();
    GetParam().act();
    EXPECT_EQ(GetParam().perFrameHooks ? CallLog() : test::LifecycleOnly(), GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"AddToActiveWakesAtOnceStartsNextFrame",
     [] {
         auto* g = GameObject::Create("a");
         auto* p = g->AddComponent<Probe>();
         EXPECT_EQ(CallLog().size(), 2u);  // Awake + OnEnable before AddComponent returns
         (void)p;
         // Markers survive the LifecycleOnly filter, so they can stand in any expected list. The
         // label is the probe's default, p, as nothing sets one here.
         CallLog().push_back("--returned");
         Engine::Get().Frame(0.01);
     },
     {"p.Awake", "p.OnEnable", "--returned", "p.Start"}},
    {"InactiveObjectWakesWhenFirstActivated",
     [] {
         auto* g = GameObject::Create("a");
         g->SetActive(false);
         AddProbe(g, "x");
         // This frame must log nothing, neither Awake nor Start, since the marker comes first in
         // the expected list.
         Engine::Get().Frame(0.01);
         CallLog().push_back("--activate");
         g->SetActive(true);
         Engine::Get().Frame(0.01);
     },
     {"--activate", "x.Awake", "x.OnEnable", "x.Start"}},
    {"DeactivateAndReactivate",
     [] {
         auto* g = GameObject::Create("a");
         AddProbe(g, "x");
         Engine::Get().Frame(0.01);
         // No frame follows, so OnDisable and OnEnable both come from within the SetActive calls.
         g->SetActive(false);
         g->SetActive(true);
     },
     {"x.Awake", "x.OnEnable", "x.Start", "x.OnDisable", "x.OnEnable"}},
    {"ParentDeactivationReachesChildren",
     [] {
         auto* root = GameObject::Create("root");
         auto* child = GameObject::Create("child", root->transform());
         AddProbe(root, "r");
         AddProbe(child, "c");
         CallLog().clear();
         // The child's own flag is untouched; it is disabled through its parent, and after it.
         root->SetActive(false);
     },
     {"r.OnDisable", "c.OnDisable"}},
    {"DisabledComponentAwakesButDoesNotEnable",
     [] {
         auto* g = GameObject::Create("a");
         g->SetActive(false);
         Probe* p = AddProbe(g, "x");
         p->SetEnabled(false);
         g->SetActive(true);
         // Start would show up ahead of OnEnable if this frame gave it to a disabled script. It
         // comes only in the frame after SetEnabled(true).
         Engine::Get().Frame(0.01);
         p->SetEnabled(true);
         Engine::Get().Frame(0.01);
     },
     {"x.Awake", "x.OnEnable", "x.Start"}},
    {"DestroyIsDeferredToEndOfFrame",
     [] {
         auto* g = GameObject::Create("a");
         AddProbe(g, "x");
         Engine::Get().Frame(0.01);
         // Only queues the object: the marker is logged before OnDisable, and the next frame
         // carries out the rest.
         Destroy(g);
         CallLog().push_back("--after Destroy");
         Engine::Get().Frame(0.01);
     },
     {"x.Awake", "x.OnEnable", "x.Start", "--after Destroy", "x.OnDisable", "x.OnDestroy"}},
    {"DestroyImmediateRunsAtOnceChildrenToo",
     [] {
         auto* root = GameObject::Create("root");
         auto* child = GameObject::Create("child", root->transform());
         AddProbe(root, "r");
         AddProbe(child, "c");
         CallLog().clear();
         // Two passes over the tree, parents first: every OnDisable, then every OnDestroy, all
         // before the call returns.
         DestroyImmediate(root);
         CallLog().push_back("--returned");
     },
     {"r.OnDisable", "c.OnDisable", "r.OnDestroy", "c.OnDestroy", "--returned"}},
    {"NeverAwakeNeverDestroyed",
     [] {
         auto* g = GameObject::Create("a");
         g->SetActive(false);
         AddProbe(g, "x");
         // The probe never woke, so it is owed neither OnDisable nor OnDestroy.
         DestroyImmediate(g);
     },
     {}},
    {"SceneLoadRunsEveryAwakeBeforeAnyStart",
     [] {
         auto& sm = SceneManager::Get();
         sm.Register(0, "S", [] {
             AddProbe(GameObject::Create("a"), "a");
             AddProbe(GameObject::Create("b"), "b");
         });
         sm.LoadScene(0);
         // Object a is awake before b even exists, yet its Start waits for the frame, when b is
         // awake as well.
         Engine::Get().Frame(0.01);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start"}},
    {"InstantiateWakesActiveCloneBeforeReturning",
     [] {
         auto* tmpl = GameObject::Create("t");
         AddProbe(tmpl, "t");
         // The copy takes over the label, so both probes log as t: the first pair is the
         // template's, the second the clone's.
         Instantiate(tmpl);
         CallLog().push_back("--returned");
     },
     {"t.Awake", "t.OnEnable", "t.Awake", "t.OnEnable", "--returned"}},
    {"InactiveCloneWakesWhenActivated",
     [] {
         auto* tmpl = GameObject::Create("t");
         tmpl->SetActive(false);
         AddProbe(tmpl, "t");
         // The clone of an inactive object is inactive too, and stays silent until it is
         // activated.
         GameObject* copy = Instantiate(tmpl);
         CallLog().push_back("--returned");
         copy->SetActive(true);
     },
     {"--returned", "t.Awake", "t.OnEnable"}},
    {"AddComponentInsideAwakeWakesTheNewOneToo",
     [] {
         auto* g = GameObject::Create("a");
         g->SetActive(false);
         Probe* p = AddProbe(g, "x");
         // The added probe has no hook of its own, so this does not recurse. It wakes and is
         // enabled inside x's Awake, which is why both its entries precede x.OnEnable.
         p->onHook = [](Probe& self, const std::string& h) {
             if (h != "Awake") return;
             auto* q = self.gameObject()->AddComponent<Probe>();
             (void)q;
         };
         g->SetActive(true);
     },
     {"x.Awake", "p.Awake", "p.OnEnable", "x.OnEnable"}},
    // Destruction started again from inside OnDisable / OnDestroy: every callback runs once and
    // no destroy reads an object that a nested one has freed.
    {"LeafOnDisableDestroysTheRootAtOnce",
     [] {
         Family f;
         // The inner call takes over the whole tree: leaf has had its OnDisable and is skipped in
         // that pass, then all four get OnDestroy. When control returns to the outer call, leaf is
         // gone and nothing is repeated.
         OnFirst(f.l, "OnDisable", [&] { DestroyImmediate(f.root.Get()); });
         DestroyImmediate(f.leaf.Get());
         CallLog().push_back("--returned");
         EXPECT_FALSE(f.root || f.mid || f.leaf || f.side);
     },
     {"leaf.OnDisable", "root.OnDisable", "mid.OnDisable", "side.OnDisable", "root.OnDestroy",
      "mid.OnDestroy", "leaf.OnDestroy", "side.OnDestroy", "--returned"}},
    {"LeafOnDestroyDestroysItsParentAtOnce",
     [] {
         Family f;
         // Leaf is already in its OnDestroy, so the inner call adds only mid's two callbacks. Root
         // keeps one child, side.
         OnFirst(f.l, "OnDestroy", [&] { DestroyImmediate(f.mid.Get()); });
         DestroyImmediate(f.leaf.Get());
         CallLog().push_back("--returned");
         EXPECT_TRUE(f.root && f.side);
         EXPECT_FALSE(f.mid || f.leaf);
         EXPECT_EQ(f.root->transform()->childCount(), 1);
     },
     {"leaf.OnDisable", "leaf.OnDestroy", "mid.OnDisable", "mid.OnDestroy", "--returned"}},
    {"DeferredDestroyOfLeafWhoseOnDisableDestroysTheRootAtOnce",
     [] {
         Family f;
         OnFirst(f.l, "OnDisable", [&] { DestroyImmediate(f.root.Get()); });
         // The same nested destruction as in the immediate case, now started by the queue at the
         // end of the frame, with the same order of callbacks.
         Destroy(f.leaf.Get());
         Engine::Get().Frame(0.01);
         CallLog().push_back("--frame");
         EXPECT_FALSE(f.root);
     },
     {"leaf.OnDisable", "root.OnDisable", "mid.OnDisable", "side.OnDisable", "root.OnDestroy",
      "mid.OnDestroy", "leaf.OnDestroy", "side.OnDestroy", "--frame"}},
    {"DeferredDestroysOfParentAndChildWhoseOnDestroyDestroysTheRootAtOnce",
     [] {
         Family f;
         OnFirst(f.m, "OnDestroy", [&] { DestroyImmediate(f.root.Get()); });
         // The queue is worked in the order of the calls, so leaf is finished before mid. Mid's
         // OnDestroy then takes root down, and only root and side still have callbacks to get.
         Destroy(f.leaf.Get());
         Destroy(f.mid.Get());
         Engine::Get().Frame(0.01);
         CallLog().push_back("--frame");
         EXPECT_FALSE(f.root);
     },
     {"leaf.OnDisable", "leaf.OnDestroy", "mid.OnDisable", "mid.OnDestroy", "root.OnDisable",
      "side.OnDisable", "root.OnDestroy", "side.OnDestroy", "--frame"}},
    {"OnDisableDestroysItselfItsChildAndASiblingAtOnce",
     [] {
         Family f;
         // The callback runs in the middle of mid's disable pass. Side is destroyed completely
         // inside it; then the pass goes on with leaf.OnDisable, and the OnDestroy pass for mid
         // and leaf follows.
         OnFirst(f.m, "OnDisable", [&] {
             DestroyImmediate(f.mid.Get());   // already going: nothing more
             DestroyImmediate(f.leaf.Get());  // goes with it, in order
             DestroyImmediate(f.side.Get());  // a tree of its own: at once
         });
         DestroyImmediate(f.mid.Get());
         CallLog().push_back("--returned");
         EXPECT_TRUE(f.root);
         EXPECT_EQ(f.root->transform()->childCount(), 0);
     },
     {"mid.OnDisable", "side.OnDisable", "side.OnDestroy", "leaf.OnDisable", "mid.OnDestroy",
      "leaf.OnDestroy", "--returned"}},
    {"OnDestroyQueuesTheRootForTheEndOfTheFrame",
     [] {
         Family f;
         // Destroy from inside a callback only queues, so root is still there after the immediate
         // call returns. By the time the frame ends leaf is gone, and three objects are left to
         // tear down.
         OnFirst(f.l, "OnDestroy", [&] { Destroy(f.root.Get()); });
         DestroyImmediate(f.leaf.Get());
         CallLog().push_back("--returned");
         EXPECT_TRUE(f.root);
         Engine::Get().Frame(0.01);
         EXPECT_FALSE(f.root);
     },
     {"leaf.OnDisable", "leaf.OnDestroy", "--returned", "root.OnDisable", "mid.OnDisable",
      "side.OnDisable", "root.OnDestroy", "mid.OnDestroy", "side.OnDestroy"}},
    {"ComponentOnDisableDestroysItsObjectAtOnce",
     [] {
         Family f;
         OnFirst(f.l, "OnDisable", [&] { DestroyImmediate(f.leaf.Get()); });
         // Destroys the component, not its object. The object goes as well because the callback
         // asks for it, and the probe still gets each callback once.
         DestroyImmediate(f.l);
         CallLog().push_back("--returned");
         EXPECT_FALSE(f.leaf);
         EXPECT_TRUE(f.mid);
     },
     {"leaf.OnDisable", "leaf.OnDestroy", "--returned"}},
    {"OnDisableCannotWakeTheObjectThatIsGoing",
     [] {
         Family f;
         // Waking leaf again would log a second OnEnable, and a live new probe would log p.Awake;
         // the expected list has neither.
         OnFirst(f.l, "OnDisable", [&] {
             f.leaf->SetActive(false);
             f.leaf->SetActive(true);
             f.leaf->AddComponent<Probe>();
         });
         DestroyImmediate(f.leaf.Get());
     },
     {"leaf.OnDisable", "leaf.OnDestroy"}},
    // The first frame of a new script holds a fixed step: it starts before that step, so the
    // step's FixedUpdate is not lost.
    {"FirstFrameHoldingAFixedStep",
     [] {
         AddProbe(GameObject::Create("a"), "x");
         // One fixed step is 0.02 s, so this frame holds exactly one, and Start has to come before
         // it.
         Engine::Get().Frame(0.02);
     },
     {"x.Awake", "x.OnEnable", "x.Start", "x.FixedUpdate", "x.Update", "x.LateUpdate"},
     true},
    {"CreatedDuringUpdateStartsNextFrameNotUpdatedThisFrame",
     [] {
         auto* g = GameObject::Create("a");
         Probe* p = AddProbe(g, "x");
         Engine::Get().Frame(0.01);
         bool once = false;
         // The flag limits this to one new object; without it the second frame's Update would
         // create another n.
         p->onHook = [&once](Probe&, const std::string& h) {
             if (h != "Update" || once) return;
             once = true;
             AddProbe(GameObject::Create("n"), "n");
         };
         CallLog().clear();
         // With no time passing there is no fixed step. The new probe wakes at once inside Update,
         // but its Start falls after the marker, in the second frame.
         Engine::Get().Frame(0.0);
         CallLog().push_back("--frame");
         Engine::Get().Frame(0.0);
         // The hook refers to the local flag, while the probe lives on in the engine after this
         // function returns, so the hook is removed first.
         p->onHook = nullptr;
     },
     {"n.Awake", "n.OnEnable", "--frame", "n.Start"}},
};

INSTANTIATE_TEST_SUITE_P(Core, Lifecycle, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameOrder, FixedStepsFollowScaledTimeAndRunBeforeUpdate) {
    Engine e;
    auto* g = GameObject::Create("a");
    AddProbe(g, "x");
    // Gets Start over with and adds nothing to the fixed-step time, so the sums below begin at
    // zero.
    e.Frame(0.0);  // Start
    CallLog().clear();
    e.Frame(0.045);  // two fixed steps of 0.02, 0.005 carried
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"x.FixedUpdate", "x.FixedUpdate", "x.Update",
                                                   "x.LateUpdate"}));
    CallLog().clear();
    Time::SetTimeScale(0.5f);
    e.Frame(0.03);  // 0.005 + 0.015 = 0.02: one step
    EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "x.FixedUpdate"), 1);
    Time::SetTimeScale(0.0f);
    CallLog().clear();
    // A whole second at scale 0 adds nothing to the fixed-step time. Scaled delta time is 0 while
    // the unscaled one still reports the full second.
    e.Frame(1.0);
    EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "x.FixedUpdate"), 0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
}

TEST(FrameOrder, SystemsRunAtTheirPhaseInOrder) {
    Engine e;
    std::vector<std::string> seen;
    // Registered out of order on purpose: within a phase the lower number runs first, and the
    // phases keep their own order whatever the order of registration.
    e.AddSystem(Phase::PostUpdate, 200, [&] { seen.push_back("anim"); });
    e.AddSystem(Phase::PostUpdate, 100, [&] { seen.push_back("tween"); });
    e.AddSystem(Phase::Input, 0, [&] { seen.push_back("input"); });
    int id = e.AddSystem(Phase::Render, 0, [&] { seen.push_back("render"); });
    e.Frame(0.01);
    EXPECT_EQ(seen, (std::vector<std::string>{"input", "tween", "anim", "render"}));
    e.RemoveSystem(id);
    seen.clear();
    e.Frame(0.01);
    EXPECT_EQ(seen, (std::vector<std::string>{"input", "tween", "anim"}));
    // Added from inside its phase, ahead of the running system: waits for the next frame and
    // does not make the running one run twice.
    seen.clear();
    bool added = false;
    // The first frame logs late alone, although the new system's 10 sorts ahead of 50; the second
    // logs early and then late. That makes two of late and one of early.
    e.AddSystem(Phase::PostLateUpdate, 50, [&] {
        seen.push_back("late");
        if (!added) {
            added = true;
            e.AddSystem(Phase::PostLateUpdate, 10, [&] { seen.push_back("early"); });
        }
    });
    e.Frame(0.01);
    e.Frame(0.01);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "late"), 2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "early"), 1);
}

// Scripts whose class leaves a per-frame hook to the base version stop being called for it;
// those that answer keep their calls in creation order, clones included.
struct UpdateOnly : Script {
    ENGINE_COMPONENT(UpdateOnly)
    std::string label;
    void Update() override { CallLog().push_back(label + ".Update"); }
};
// Answers no per-frame hook at all, so it should drop out of all three lists.
struct Marker : Script {
    ENGINE_COMPONENT(Marker)
};

TEST(FrameOrder, HooksAScriptDoesNotAnswerAreNoLongerCalled) {
    Engine e;
    // The counts come in the order FixedUpdate, Update, LateUpdate.
    auto hooked = [&] {
        return std::vector<size_t>{e.hookScriptCount(ScriptHook::FixedUpdate),
                                   e.hookScriptCount(ScriptHook::Update),
                                   e.hookScriptCount(ScriptHook::LateUpdate)};
    };
    auto* g = GameObject::Create("g");
    g->AddComponent<Marker>();
    g->AddComponent<UpdateOnly>()->label = "a";
    AddProbe(g, "p");
    // The clone brings its own three scripts, and every script begins in every list: two objects
    // with three scripts each give 6, 6, 6. Its labels are changed before any frame, so the copies
    // can be told apart in the log.
    auto* clone = Instantiate(g);
    clone->GetComponent<UpdateOnly>()->label = "b";
    clone->GetComponent<Probe>()->label = "q";
    EXPECT_EQ(hooked(), (std::vector<size_t>{6, 6, 6}));
    e.Frame(0.02);  // Start, then every hook once
    e.Frame(0.02);  // the hooks left to the base are seen and dropped at the end of the frame
    // The two probes answer all three hooks and the two UpdateOnly scripts answer Update alone,
    // which leaves 2, 4 and 2.
    EXPECT_EQ(hooked(), (std::vector<size_t>{2, 4, 2}));
    CallLog().clear();
    // 0.02 s gives one fixed step, so each remaining script appears once per hook: the original's
    // scripts first, then the clone's.
    e.Frame(0.02);
    EXPECT_EQ(CallLog(),
              (std::vector<std::string>{"p.FixedUpdate", "q.FixedUpdate", "a.Update", "p.Update",
                                        "b.Update", "q.Update", "p.LateUpdate", "q.LateUpdate"}));
    // A script added later comes after them; one destroyed leaves every list.
    auto* late = GameObject::Create("late");
    late->AddComponent<UpdateOnly>()->label = "c";
    // Only takes effect at the end of the next frame, so the log is cleared after that frame and
    // the one compared runs without g.
    Destroy(g);
    e.Frame(0.02);
    CallLog().clear();
    e.Frame(0.02);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"q.FixedUpdate", "b.Update", "q.Update",
                                                   "c.Update", "q.LateUpdate"}));
    // Probe q is in all three lists, while b and c are left only in the Update list: 1, 3 and 1.
    EXPECT_EQ(hooked(), (std::vector<size_t>{1, 3, 1}));
}

}  // namespace
