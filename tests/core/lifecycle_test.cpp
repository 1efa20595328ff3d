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
};

void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

Probe* AddProbe(GameObject* g, const char* label) {
    // Label before Awake runs, so build inactive first when the object is active.
    bool wasActive = g->activeSelf();
    g->SetActive(false);
    Probe* p = g->AddComponent<Probe>();
    p->label = label;
    g->SetActive(wasActive);
    return p;
}

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, CallbackSequence) {
    Engine e;
    CallLog().clear();
    GetParam().act();
    EXPECT_EQ(test::LifecycleOnly(), GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"AddToActiveWakesAtOnceStartsNextFrame",
     [] {
         auto* g = GameObject::Create("a");
         auto* p = g->AddComponent<Probe>();
         EXPECT_EQ(CallLog().size(), 2u);  // Awake + OnEnable before AddComponent returns
         (void)p;
         CallLog().push_back("--returned");
         Engine::Get().Frame(0.01);
     },
     {"p.Awake", "p.OnEnable", "--returned", "p.Start"}},
    {"InactiveObjectWakesWhenFirstActivated",
     [] {
         auto* g = GameObject::Create("a");
         g->SetActive(false);
         AddProbe(g, "x");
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
         DestroyImmediate(root);
         CallLog().push_back("--returned");
     },
     {"r.OnDisable", "c.OnDisable", "r.OnDestroy", "c.OnDestroy", "--returned"}},
    {"NeverAwakeNeverDestroyed",
     [] {
         auto* g = GameObject::Create("a");
         g->SetActive(false);
         AddProbe(g, "x");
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
         Engine::Get().Frame(0.01);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start"}},
    {"InstantiateWakesActiveCloneBeforeReturning",
     [] {
         auto* tmpl = GameObject::Create("t");
         AddProbe(tmpl, "t");
         Instantiate(tmpl);
         CallLog().push_back("--returned");
     },
     {"t.Awake", "t.OnEnable", "t.Awake", "t.OnEnable", "--returned"}},
    {"InactiveCloneWakesWhenActivated",
     [] {
         auto* tmpl = GameObject::Create("t");
         tmpl->SetActive(false);
         AddProbe(tmpl, "t");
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
         p->onHook = [](Probe& self, const std::string& h) {
             if (h != "Awake") return;
             auto* q = self.gameObject()->AddComponent<Probe>();
             (void)q;
         };
         g->SetActive(true);
     },
     {"x.Awake", "p.Awake", "p.OnEnable", "x.OnEnable"}},
    {"CreatedDuringUpdateStartsNextFrameNotUpdatedThisFrame",
     [] {
         auto* g = GameObject::Create("a");
         Probe* p = AddProbe(g, "x");
         Engine::Get().Frame(0.01);
         bool once = false;
         p->onHook = [&once](Probe&, const std::string& h) {
             if (h != "Update" || once) return;
             once = true;
             AddProbe(GameObject::Create("n"), "n");
         };
         CallLog().clear();
         Engine::Get().Frame(0.0);
         CallLog().push_back("--frame");
         Engine::Get().Frame(0.0);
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
    e.Frame(1.0);
    EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "x.FixedUpdate"), 0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
}

TEST(FrameOrder, SystemsRunAtTheirPhaseInOrder) {
    Engine e;
    std::vector<std::string> seen;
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

}  // namespace
