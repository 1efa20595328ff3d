/*
 * Exercises object lifetime, cloning, lookup, hierarchy, scene loading and messages through the
 * engine's public calls. Every test builds its own Engine first, sets up a small tree of
 * GameObjects, changes it and checks the result. Handles turn false once their object is gone, so
 * they do the checking after a destroy, when the raw pointer may no longer be used. Timing is the
 * main thread: Destroy waits for the end of a frame and DestroyImmediate acts at once, while a
 * scene load acts at once between frames but waits for the frame's end when asked for inside one.
 */
#include <gtest/gtest.h>

#include "tests/core/probe.h"

using namespace engine;

namespace {

// Holds one field for each case cloning must handle: a plain value, single handles and a list of
// handles. A handle into the cloned tree has to move to the copy, and a handle out of it has to
// stay as it is.
class Linker : public Script {
  public:
    ENGINE_COMPONENT(Linker)
    int value = 0;
    Handle<GameObject> inside;
    Handle<Transform> outside;
    std::vector<Handle<Linker>> peers;
};

TEST(Handles, DeferredDestroyStaysUntilEndOfFrameImmediateGoesAtOnce) {
    Engine e;
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root->transform());
    auto* b = GameObject::Create("b", root->transform());
    Handle<GameObject> ha(a), hb(b);
    Handle<Transform> ta(a->transform());

    Destroy(a);
    EXPECT_TRUE(ha);
    EXPECT_TRUE(a->IsDestroying());
    // A marked object is still a full member of the tree until the frame ends, so it counts as a
    // child and can be found by path.
    EXPECT_EQ(root->transform()->childCount(), 2);
    EXPECT_EQ(GameObject::Find("root/a"), a);
    e.Frame(0.01);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(ta);
    EXPECT_EQ(root->transform()->childCount(), 1);

    DestroyImmediate(b);
    EXPECT_FALSE(hb);
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST(Handles, ReusedSlotDoesNotRevive) {
    Engine e;
    Handle<GameObject> old(GameObject::Create("old"));
    // The id is copied out before the destroy so that its index can be compared with the one the
    // next object gets. Creating anything else in between could take the freed slot and break the
    // comparison.
    ObjectId id = old.Id();
    DestroyImmediate(old.Get());
    auto* fresh = GameObject::Create("fresh");
    EXPECT_EQ(fresh->Id().index, id.index);  // the slot is reused...
    EXPECT_FALSE(old);                       // ...with a new generation
}

TEST(Handles, DelayedDestroyWaitsScaledTime) {
    Engine e;
    Handle<GameObject> g(GameObject::Create("g"));
    // The 0.05 s must run out after the fourth frame and by the sixth. The frame counts therefore
    // depend on the default step of RunFrames, roughly 0.0083 to 0.0125 s, and must change along
    // with it.
    Destroy(g.Get(), 0.05f);
    e.RunFrames(4);
    EXPECT_TRUE(g);
    e.RunFrames(2);
    EXPECT_FALSE(g);
}

TEST(Instantiate, DeepCopiesFieldsAndRemapsInnerReferences) {
    Engine e;
    auto* outsider = GameObject::Create("outsider");
    auto* tmpl = GameObject::Create("tmpl");
    tmpl->transform()->SetLocalPosition({1, 2, 3});
    auto* child = GameObject::Create("child", tmpl->transform());
    child->SetActive(false);
    child->SetTag("power");
    child->SetLayer(9);
    auto* lt = tmpl->AddComponent<Linker>();
    auto* lc = child->AddComponent<Linker>();
    lt->value = 7;
    lt->inside = Handle<GameObject>(child);
    lt->outside = Handle<Transform>(outsider->transform());
    // One peer sits on the child and the other is the component itself, so remapping has to work
    // for a list that points both down the tree and back to its owner.
    lt->peers = {Handle<Linker>(lc), Handle<Linker>(lt)};

    auto* parent = GameObject::Create("parent");
    // The parent is moved off the origin to tell the two placement rules apart. Keeping the local
    // position gives (1, 2, 3) under it, whereas keeping the world position would give (-9, 2, 3).
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* copy = Instantiate(tmpl, parent->transform());

    ASSERT_NE(copy, tmpl);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->localPosition(), Vec3(1, 2, 3));  // local placement kept
    auto* copyChild = copy->transform()->Find("child");
    ASSERT_TRUE(copyChild);
    EXPECT_FALSE(copyChild->gameObject()->activeSelf());  // active flags kept
    EXPECT_EQ(copyChild->gameObject()->tag(), "power");
    EXPECT_EQ(copyChild->gameObject()->layer(), 9);
    auto* ct = copy->GetComponent<Linker>();
    auto* cc = copyChild->gameObject()->GetComponent<Linker>();
    ASSERT_TRUE(ct && cc);
    EXPECT_EQ(ct->value, 7);
    EXPECT_EQ(ct->inside.Get(), copyChild->gameObject());  // inside the tree: remapped
    EXPECT_EQ(ct->outside.Get(), outsider->transform());   // outside: unchanged
    ASSERT_EQ(ct->peers.size(), 2u);
    EXPECT_EQ(ct->peers[0].Get(), cc);
    EXPECT_EQ(ct->peers[1].Get(), ct);
    EXPECT_EQ(ct->gameObject(), copy);
    // The template is untouched.
    EXPECT_EQ(lt->inside.Get(), child);
}

TEST(Instantiate, ComponentTemplateReturnsMatchingComponent) {
    Engine e;
    auto* tmpl = GameObject::Create("tmpl");
    tmpl->AddComponent<Linker>();
    auto* second = tmpl->AddComponent<Linker>();
    second->value = 2;
    // Cloning a component clones its whole GameObject and returns the counterpart of that
    // component. The value 2 tells the second Linker from the first, which still has the default
    // 0.
    Linker* copy = Instantiate(second);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->value, 2);
    EXPECT_NE(copy->gameObject(), tmpl);
}

TEST(Find, PathsAndActivity) {
    Engine e;
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->transform());
    auto* c = GameObject::Create("C", b->transform());
    auto* hidden = GameObject::Create("Hidden", a->transform());
    auto* deep = GameObject::Create("Deep", hidden->transform());
    hidden->SetActive(false);
    // A bare name matches at any depth, so "C" is found, but a path with a slash starts at a root
    // object, so "B/C" is not. A leading slash changes nothing for "/A/B". "Deep" is active itself
    // and still missed, because its parent is inactive.
    struct Row {
        const char* path;
        GameObject* expect;
    } rows[] = {
        {"A", a},          {"A/B", b},       {"A/B/C", c},          {"/A/B", b},
        {"C", c},          {"B/C", nullptr}, {"A/Hidden", nullptr}, {"A/Hidden/Deep", nullptr},
        {"Deep", nullptr}, {"", nullptr},    {"A/X", nullptr},
    };
    for (auto& r : rows) EXPECT_EQ(GameObject::Find(r.path), r.expect) << r.path;
    // Transform::Find is relative and sees inactive children.
    EXPECT_EQ(a->transform()->Find("Hidden/Deep"), deep->transform());
    EXPECT_EQ(a->transform()->Find("B/C"), c->transform());
    EXPECT_EQ(a->transform()->Find("Nope"), nullptr);
    EXPECT_EQ(a->transform()->GetChild(1), hidden->transform());
    // An index past the last child gives null; A has two children here.
    EXPECT_EQ(a->transform()->GetChild(5), nullptr);
}

TEST(Hierarchy, ChildrenKeepOrderReparentAppendsAndCyclesAreRefused) {
    Engine e;
    auto* p = GameObject::Create("p");
    auto* x = GameObject::Create("x", p->transform());
    auto* y = GameObject::Create("y", p->transform());
    auto* q = GameObject::Create("q");
    auto* z = GameObject::Create("z", q->transform());
    // A new child goes to the end of the list, so z gets index 2 behind x and y.
    z->transform()->SetParent(p->transform());
    EXPECT_EQ(p->transform()->GetChild(0), x->transform());
    EXPECT_EQ(p->transform()->GetChild(1), y->transform());
    EXPECT_EQ(p->transform()->GetChild(2), z->transform());
    // Neither move may change anything: the first would make x its own parent, and the second
    // would hang p below its own child z.
    x->transform()->SetParent(x->transform());
    p->transform()->SetParent(z->transform());
    EXPECT_EQ(x->transform()->parent(), p->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr);
}

TEST(Hierarchy, DontDestroyOnLoadSurvivesSceneLoad) {
    Engine e;
    auto& sm = SceneManager::Get();
    sm.Register(0, "Boot", [] { GameObject::Create("boot-only"); });
    sm.Register(1, "Game", [] { GameObject::Create("game-only"); });
    sm.LoadScene(0);
    auto* keep = GameObject::Create("keep");
    // Called between the two loads, so the second load is the one that has to spare the object.
    DontDestroyOnLoad(keep);
    sm.LoadScene(1);
    EXPECT_TRUE(GameObject::Find("keep"));
    EXPECT_FALSE(GameObject::Find("boot-only"));
    EXPECT_TRUE(GameObject::Find("game-only"));
    EXPECT_EQ(sm.GetActiveScene().name, "Game");
}

TEST(Scenes, LoadInsideFrameWaitsForEndOfFrameAndAsyncForALaterFrame) {
    Engine e;
    auto& sm = SceneManager::Get();
    sm.Register(0, "A", [] { GameObject::Create("a"); });
    sm.Register(1, "B", [] { GameObject::Create("b"); });
    sm.LoadScene(0);
    // Starts as true so that the check below also fails if the system never runs.
    bool loadedDuringUpdate = true;
    e.AddSystem(Phase::PostUpdate, 0, [&] {
        // The system stays registered for the later frames, so the frame number limits the request
        // to the first one.
        if (Time::frameCount() == 1) {
            sm.LoadScene(1);
            loadedDuringUpdate = GameObject::Find("b") != nullptr;
        }
    });
    e.Frame(0.01);
    EXPECT_FALSE(loadedDuringUpdate);
    EXPECT_TRUE(GameObject::Find("b"));

    // Asked for inside a frame: done at the end of the following frame.
    std::shared_ptr<AsyncOperation> op;
    bool doneInCallingFrame = true;
    e.AddSystem(Phase::PostUpdate, 0, [&] {
        if (Time::frameCount() == 2) op = sm.LoadSceneAsync(0);
    });
    // Runs in the same frame as the request but in a later phase, so op is already set when it is
    // read here.
    e.AddSystem(Phase::EndOfFrame, 0, [&] {
        if (Time::frameCount() == 2) doneInCallingFrame = op->isDone;
    });
    e.Frame(0.01);
    ASSERT_TRUE(op);
    EXPECT_FALSE(doneInCallingFrame);
    bool completed = false;
    // Added after the request but before the load has finished, which is early enough for the
    // callback to run in the next frame.
    op->completed.push_back([&] { completed = true; });
    e.Frame(0.01);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(GameObject::Find("a"));
    // No scene is registered under 7. The direct load reports false, while the async one still
    // returns an operation, already done, so a caller waiting on it does not hang.
    EXPECT_FALSE(sm.LoadScene(7));
    EXPECT_TRUE(sm.LoadSceneAsync(7)->isDone);
}

TEST(Messages, SendMessageReachesAnsweringScripts) {
    Engine e;
    auto* g = GameObject::Create("bridge");
    auto* s = g->AddComponent<Linker>();
    std::string got;
    s->OnMessage("RewardSucCallBack", [&](const std::string& a) { got = "ok:" + a; });
    EXPECT_TRUE(g->SendMessage("RewardSucCallBack", "x"));
    EXPECT_EQ(got, "ok:x");
    EXPECT_FALSE(g->SendMessage("Unknown"));
}

// Notes in OnDisable whether an object reads as being destroyed.
struct Watch : Script {
    ENGINE_COMPONENT(Watch)
    bool* seen = nullptr;
    Handle<GameObject> look;
    // Writes through seen without a null check, so seen must be set before the object can be
    // disabled.
    void OnDisable() override { *seen = look && look->IsDestroying(); }
};

// IsDestroying is cached; every change that can move the answer must reach the cache: a mark
// on an ancestor after the child answered, a move out from under a marked parent and back, a
// new object made under a marked one, an immediate destroy of an ancestor.
TEST(Handles, IsDestroyingFollowsMarksAndMovesAfterItWasAsked) {
    Engine e;
    auto* root = GameObject::Create("root");
    auto* parent = GameObject::Create("parent", root->transform());
    auto* child = GameObject::Create("child", parent->transform());
    auto* other = GameObject::Create("other");
    Component* part = child->AddComponent<Linker>();
    // These first questions fill the cache with false. Without them the answers after Destroy
    // could be computed fresh and would not show that the mark reaches a cached value.
    EXPECT_FALSE(child->IsDestroying());
    EXPECT_FALSE(part->IsDestroying());
    Destroy(root);
    EXPECT_TRUE(child->IsDestroying());
    EXPECT_TRUE(part->IsDestroying());
    // The child carries no mark of its own; it only inherits the one on root, so leaving that tree
    // clears the answer.
    child->transform()->SetParent(other->transform());
    EXPECT_FALSE(child->IsDestroying());
    EXPECT_FALSE(part->IsDestroying());
    child->transform()->SetParent(parent->transform());
    EXPECT_TRUE(child->IsDestroying());
    // At this point other has no children, since child has moved back under parent. The copy is
    // unmarked in itself and reads as destroying only because of where it is placed.
    EXPECT_TRUE(Instantiate(other, parent->transform())->IsDestroying());
    EXPECT_TRUE(GameObject::Create("made", parent->transform())->IsDestroying());
    // Moved out again before the frame ends: it survives its old tree.
    child->transform()->SetParent(other->transform());
    Handle<GameObject> kept(child);
    e.Frame(0.01);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(child->IsDestroying());

    // Being torn down at once counts too, for callbacks that run inside it.
    bool seen = false;
    auto* grandchild = GameObject::Create("grandchild", child->transform());
    // Asked once beforehand so that a false answer is cached when the teardown of other, two
    // levels up, begins.
    EXPECT_FALSE(grandchild->IsDestroying());
    auto* w = grandchild->AddComponent<Watch>();
    w->seen = &seen;
    w->look = grandchild;
    DestroyImmediate(other);
    EXPECT_TRUE(seen);
}

}  // namespace
