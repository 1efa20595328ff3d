/*
 * Drives object lifetimes and the frame. New, copied, re-parented and re-enabled objects all go
 * through WakeTree or Wake, which deliver Awake and OnEnable and queue Start for the next
 * RunStarts. Destroy only queues; FlushDestroyQueue later hands each entry to DestroyImmediate,
 * which delivers OnDisable and OnDestroy and frees the memory. Callbacks may create, move or
 * destroy anything, so walks run over copied lists of handles, and state flags are set before the
 * callback they guard. Script hooks run from per-hook lists that Compact prunes at the end of a
 * frame.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/script.h"

namespace engine {

namespace LayerMask {
void ResetDefaults();
}

namespace {
Engine* g_current = nullptr;

// Pre-order list of an object and its descendants (inactive ones too), as handles, so callbacks
// that destroy or re-parent objects cannot invalidate the walk.
std::vector<Handle<GameObject>> Subtree(GameObject* root) {
    std::vector<Handle<GameObject>> out;
    root->Walk(true, [&](const GameObject& g) {
        out.emplace_back(&g);
        return true;
    });
    return out;
}

// Copied for the same reason as Subtree: a callback may add or remove components on the object
// being walked.
std::vector<Handle<Component>> ComponentsOf(const GameObject* g) {
    std::vector<Handle<Component>> out;
    out.reserve(g->components().size());
    for (auto& c : g->components()) out.emplace_back(c.get());
    return out;
}

}  // namespace

Engine::Engine() {
    assert(!g_current && "only one Engine may exist at a time: destroy the old one first");
    g_current = this;
    ObjectRegistry::SetCurrent(&registry_);
    LayerMask::ResetDefaults();
    Random::InitState(1);
}

// Objects die first, while the services and the registry they may use in OnDestroy still work. The
// root lists are copied because DestroyImmediate erases from them.
Engine::~Engine() {
    inFrame_ = false;
    suspend_ = 0;
    pendingWake_.clear();
    for (auto& h : std::vector<Handle<GameObject>>(roots_))
        if (GameObject* g = h.Get()) DestroyImmediate(g);
    for (auto& h : std::vector<Handle<GameObject>>(templateRoots_))
        if (GameObject* g = h.Get()) DestroyImmediate(g);
    roots_.clear();
    templateRoots_.clear();
    // Services go newest first: a later service may use an earlier one while it shuts down.
    // Each leaves the index before it is destroyed, so FindService from a destructor is safe.
    while (!services_.empty()) {
        std::unique_ptr<engine::Service> s = std::move(services_.back());
        services_.pop_back();
        // Index values are positions in services_. With three services, the pop leaves a size of
        // 2, so the entry holding 2 is dropped and 0 and 1 stay valid.
        std::erase_if(serviceIndex_, [&](const auto& kv) { return kv.second >= services_.size(); });
        s.reset();
    }
    serviceIndex_.clear();
    for (auto& list : systems_) list.clear();
    if (g_current == this) g_current = nullptr;
    if (ObjectRegistry::Current() == &registry_) ObjectRegistry::SetCurrent(nullptr);
}

Engine& Engine::Get() {
    assert(g_current && "no Engine exists: create an engine::Engine first");
    return *g_current;
}
Engine* Engine::Current() {
    return g_current;
}

// upper_bound places the new system behind those of equal order: adding 10 to 0, 10, 20 gives 0,
// 10, new 10, 20. Ids come from one counter for all phases, so RemoveSystem needs no phase.
int Engine::AddSystem(Phase phase, int order, std::function<void()> fn) {
    auto& list = systems_[int(phase)];
    int id = nextSystemId_++;
    auto it =
        std::upper_bound(list.begin(), list.end(), order,
                         [](int o, const std::shared_ptr<System>& s) { return o < s->order; });
    list.insert(it, std::make_shared<System>(System{id, order, std::move(fn)}));
    return id;
}

void Engine::RemoveSystem(int id) {
    for (auto& list : systems_)
        for (auto& s : list)
            if (s->id == id) s->fn = nullptr;  // erased after the phase's walk
}

void Engine::RunPhase(Phase p) {
    // Walk a snapshot: a system added meanwhile starts next frame, one removed is skipped.
    auto& list = systems_[int(p)];
    // The copy shares its System objects with the list, so a function cleared by RemoveSystem
    // during the walk reads as empty here too.
    auto snapshot = list;
    for (auto& s : snapshot)
        if (s->fn) s->fn();
    std::erase_if(systems_[int(p)], [](const std::shared_ptr<System>& s) { return !s->fn; });
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& h : roots_)
        if (GameObject* g = h.Get()) out.push_back(g);
    return out;
}

// ---- objects ---------------------------------------------------------------------------

GameObject* Engine::NewObject(std::string name, bool asTemplate) {
    auto* g = new GameObject();
    registry_.Add(g);
    g->name_ = std::move(name);
    g->isAsset_ = asTemplate;
    auto t = std::make_unique<Transform>();
    t->gameObject_ = Handle<GameObject>(g);
    registry_.Add(t.get());
    g->transform_ = t.get();
    // The Transform is the first component of its object. It stays there, since Instantiate builds
    // copies the same way and component destruction refuses a Transform.
    g->components_.push_back(std::move(t));
    (asTemplate ? templateRoots_ : roots_).emplace_back(g);
    if (!asTemplate) WakeTree(g);
    return g;
}

void Engine::AttachComponent(GameObject* go, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = Handle<GameObject>(go);
    registry_.Add(raw);
    go->components_.push_back(std::move(c));
    ++componentListVersion_;
    // Scripts on templates are listed too. They never become live, so RunHook passes over them.
    if (auto* s = dynamic_cast<Script*>(raw)) AddScript(s);
    if (go->isAsset_) return;
    // The object is queued, not the component, because the later WakeTree visits all its
    // components. Queuing an object twice does no harm: Wake skips what is already awake and live.
    if (suspend_ > 0) {
        pendingWake_.emplace_back(go);
        return;
    }
    if (go->activeInHierarchy()) Wake(raw);
}

void Engine::Wake(Component* c) {
    Handle<Component> h(c);
    GameObject* go = c->gameObject();
    // Nothing wakes on an object that DestroyImmediate is tearing down, not even from its own
    // OnDisable: it would miss its OnDisable or be freed awake.
    if (!go || c->destroyingNow_ || go->destroyingNow_ || !go->activeInHierarchy()) return;
    // Awake does not depend on enabled_, so a disabled component still gets it. The flag is set
    // first so that a nested Wake from inside Awake cannot deliver it again.
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!h) return;
    }
    // Everything is tested again because Awake may have disabled the component, deactivated its
    // object, or already enabled it through a nested Wake.
    if (c->enabled_ && !c->live_ && !c->destroyingNow_ && go->activeInHierarchy()) {
        c->live_ = true;
        c->OnEnable();
        // A component switched off and on before its first frame is queued twice; RunStarts skips
        // the second entry because started_ is set by then.
        if (h && !c->started_) pendingStart_.push_back(h);
    }
}

void Engine::Sleep(Component* c) {
    if (!c->live_) return;
    // Cleared before the callback, so an OnDisable that disables or destroys its own component
    // does not get a second OnDisable.
    c->live_ = false;
    c->OnDisable();
}

void Engine::WakeTree(GameObject* root) {
    if (root->isAsset_) return;
    if (suspend_ > 0) {
        pendingWake_.emplace_back(root);
        return;
    }
    if (!root->activeInHierarchy()) return;
    for (auto& h : Subtree(root)) {
        GameObject* g = h.Get();
        // Checked per object: a child may be switched off itself, and an earlier callback may have
        // deactivated part of the tree.
        if (!g || !g->activeInHierarchy()) continue;
        for (auto& ch : ComponentsOf(g))
            if (Component* c = ch.Get()) Wake(c);
    }
}

// Expects the tree to be inactive already, as it puts to sleep only objects that no longer count
// as active. One that a callback has reactivated is left alone.
void Engine::SleepTree(GameObject* root) {
    if (root->isAsset_) return;
    for (auto& h : Subtree(root)) {
        GameObject* g = h.Get();
        if (!g || g->activeInHierarchy()) continue;
        for (auto& ch : ComponentsOf(g))
            if (Component* c = ch.Get()) Sleep(c);
    }
}

void Engine::ResumeWake() {
    assert(suspend_ > 0 && "ResumeWake without SuspendWake");
    // Suspensions nest: after two SuspendWake calls the first ResumeWake only lowers the count to
    // 1, and the second wakes the queue.
    if (--suspend_ > 0) return;
    auto pending = std::move(pendingWake_);
    pendingWake_.clear();
    for (auto& h : pending)
        if (GameObject* g = h.Get()) WakeTree(g);
}

// The object's own active flag must hold the new value before this call, since both tree walks
// read activeInHierarchy.
void Engine::SetActive(GameObject* go, bool on) {
    if (go->isAsset_) return;
    if (on)
        WakeTree(go);
    else
        SleepTree(go);
}

void Engine::SetEnabled(Component* c, bool on) {
    GameObject* go = c->gameObject();
    if (!go || go->isAsset_) return;
    if (on) {
        // Only waking is held back during suspension. Disabling acts at once, and Sleep ignores a
        // component that was never live.
        if (suspend_ > 0)
            pendingWake_.emplace_back(go);
        else
            Wake(c);
    } else {
        Sleep(c);
    }
}

// Runs after the Transform has its new parent. The root lists change only when the object enters
// or leaves root level; a move from one parent to another leaves them as they are.
void Engine::OnParentChanged(GameObject* go, Transform* oldParent) {
    ++treeVersion_;
    if (!go) return;
    auto& roots = go->isAsset_ ? templateRoots_ : roots_;
    bool isRoot = go->transform()->parent() == nullptr;
    if (oldParent == nullptr && !isRoot) std::erase(roots, Handle<GameObject>(go));
    if (oldParent != nullptr && isRoot) roots.emplace_back(go);
    // ClearScene looks at this flag on roots only, so a child does not keep it, and it does not
    // come back when the object becomes a root again.
    if (!isRoot) go->dontDestroyOnLoad_ = false;
    if (go->isAsset_) return;
    // The new parent may differ in activity. Components already in the right state are skipped by
    // Wake and Sleep, so a move between two active parents sends no callbacks.
    if (go->activeInHierarchy())
        WakeTree(go);
    else
        SleepTree(go);
}

void Engine::MarkDontDestroyOnLoad(GameObject* go) {
    if (go->isAsset_) return;
    // Detach first: the flag counts only on a root, and OnParentChanged clears it on anything
    // else.
    if (go->transform()->parent()) go->transform()->SetParent(nullptr, true);
    go->dontDestroyOnLoad_ = true;
}

void Engine::ClearScene() {
    for (auto& h : std::vector<Handle<GameObject>>(roots_)) {
        GameObject* g = h.Get();
        if (g && !g->dontDestroyOnLoad_) DestroyImmediate(g);
    }
}

// ---- destruction -----------------------------------------------------------------------

void Engine::Destroy(GameObject* go, float delay) {
    // The deadline is on the scaled clock: a delay of 0.5 asked for at time 2.0 falls due at 2.5,
    // and a timeScale of 0 holds it back.
    if (delay > 0) {
        delayedDestroy_.push_back({time_.time + delay, Handle<GameObject>(go)});
        return;
    }
    if (go->destroyQueued_ || go->destroyingNow_) return;
    go->destroyQueued_ = true;
    ++treeVersion_;
    destroyQueue_.push_back(go->Id());
}

void Engine::Destroy(Component* c) {
    // The object keeps a raw pointer to its Transform and uses it throughout, so the Transform
    // must live as long as the object.
    if (dynamic_cast<Transform*>(c)) {
        Log::Warn("destroy: a Transform cannot be removed; destroy its object instead");
        return;
    }
    if (c->destroyQueued_ || c->destroyingNow_) return;
    c->destroyQueued_ = true;
    destroyQueue_.push_back(c->Id());
}

void Engine::DestroyImmediate(GameObject* go) {
    if (go->destroyingNow_) return;
    // The callbacks below may destroy anything at once, an ancestor of `go` included, which
    // frees `go` with it: from here on `go` is reached through its handle only.
    const Handle<GameObject> self(go);
    auto tree = Subtree(go);
    // The whole tree is marked before any callback runs. Wake then refuses its objects, and a
    // nested DestroyImmediate on one of them returns at once.
    for (auto& h : tree)
        if (GameObject* g = h.Get()) g->destroyingNow_ = true;
    ++treeVersion_;
    // OnDisable for everything live, then OnDestroy for everything awake.
    for (auto& h : tree)
        if (GameObject* g = h.Get())
            for (auto& ch : ComponentsOf(g))
                if (Component* c = ch.Get()) Sleep(c);
    for (auto& h : tree)
        if (GameObject* g = h.Get())
            for (auto& ch : ComponentsOf(g))
                if (Component* c = ch.Get(); c && c->awoken_) {
                    // Both flags are set before OnDestroy so that it is delivered once, even if
                    // the callback destroys its own component or an ancestor of the object.
                    c->awoken_ = false;
                    c->destroyingNow_ = true;
                    c->OnDestroy();
                }
    go = self.Get();
    if (!go) return;  // a nested DestroyImmediate freed it with an ancestor
    // The parent is read only now, as the callbacks may have moved the object.
    Transform* parent = go->transform()->parent();
    if (parent) {
        std::erase(parent->children_, Handle<Transform>(go->transform()));
    } else {
        std::erase(go->isAsset_ ? templateRoots_ : roots_, Handle<GameObject>(go));
    }
    go->transform()->parent_ = nullptr;
    ++treeVersion_;
    FreeTree(go);
}

// Frees children before their parent and sends no callbacks; DestroyImmediate has done that. Ids
// leave the registry before the delete, so no id leads to freed memory.
void Engine::FreeTree(GameObject* go) {
    for (auto& ch : std::vector<Handle<Transform>>(go->transform()->children_))
        if (Transform* t = ch.Get()) FreeTree(t->gameObject());
    for (auto& c : go->components_) registry_.Remove(c->Id());
    registry_.Remove(go->Id());
    scriptsDirty_ = true;
    delete go;
}

void Engine::DestroyImmediate(Component* c) {
    if (dynamic_cast<Transform*>(c)) {
        Log::Warn("destroy: a Transform cannot be removed; destroy its object instead");
        return;
    }
    if (c->destroyingNow_) return;
    // Set before Sleep, so an OnDisable that enables the component again cannot wake it, and one
    // that destroys it again returns early.
    c->destroyingNow_ = true;
    Handle<Component> h(c);
    Sleep(c);
    if (h && c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    // OnDisable or OnDestroy may have destroyed the whole object, and this component with it.
    if (!h) return;
    GameObject* go = c->gameObject();
    registry_.Remove(c->Id());
    scriptsDirty_ = true;
    ++componentListVersion_;
    if (!go) {
        delete c;
        return;
    }
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    // The list owns the component, so erasing the entry is what deletes it.
    if (it != list.end()) list.erase(it);
}

void Engine::FlushDestroyQueue() {
    // Timers that are due become ordinary queue entries. The call with delay 0 does not touch
    // delayedDestroy_, so this loop stays valid.
    for (auto& d : delayedDestroy_)
        if (d.at <= time_.time)
            if (GameObject* g = d.obj.Get()) Destroy(g, 0);
    std::erase_if(delayedDestroy_, [&](const Delayed& d) { return d.at <= time_.time || !d.obj; });
    // Repeats until nothing is queued: if the OnDestroy of A calls Destroy on B, B lands in the
    // next batch and still goes in this same flush.
    while (!destroyQueue_.empty()) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectId id : batch) {
            Object* o = registry_.Lookup(id);
            if (auto* g = dynamic_cast<GameObject*>(o))
                DestroyImmediate(g);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyImmediate(c);
        }
    }
}

// ---- instantiate -----------------------------------------------------------------------

GameObject* Engine::Instantiate(const GameObject* tmpl, Transform* parent) {
    std::vector<const GameObject*> src;
    tmpl->Walk(true, [&](const GameObject& g) {
        src.push_back(&g);
        return true;
    });
    // Every object and component gets its new id before anything is copied, so a handle to a part
    // of the tree that is copied later can already be redirected.
    std::unordered_map<uint64_t, ObjectId> map;
    for (const GameObject* s : src) {
        map[Key(s->Id())] = registry_.Reserve();
        for (auto& c : s->components_) map[Key(c->Id())] = registry_.Reserve();
    }
    // A copy placed under a template becomes part of that template and is never woken.
    bool asTemplate = parent && parent->gameObject()->isAsset_;
    std::vector<GameObject*> made;
    made.reserve(src.size());
    for (const GameObject* s : src) {
        auto* g = new GameObject();
        registry_.Fill(map[Key(s->Id())], g);
        g->name_ = s->name_;
        g->tag_ = s->tag_;
        g->layer_ = s->layer_;
        g->activeSelf_ = s->activeSelf_;
        g->isAsset_ = asTemplate;
        auto t = std::make_unique<Transform>();
        registry_.Fill(map[Key(s->transform_->Id())], t.get());
        t->gameObject_ = Handle<GameObject>(g);
        t->enabled_ = s->transform_->enabled_;
        t->localPosition_ = s->transform_->localPosition_;
        t->localRotation_ = s->transform_->localRotation_;
        t->localScale_ = s->transform_->localScale_;
        g->transform_ = t.get();
        g->components_.push_back(std::move(t));
        // The walk lists parents before children, so the parent's copy is already registered here,
        // and appending keeps the sibling order. The root is skipped because its source parent
        // lies outside the copied tree; it is attached further down.
        if (s != tmpl) {
            Object* p = registry_.Lookup(map[Key(s->transform_->parent_.Id())]);
            auto* pt = static_cast<Transform*>(p);
            g->transform_->parent_ = Handle<Transform>(pt);
            pt->children_.emplace_back(g->transform_);
        }
        made.push_back(g);
    }
    // The new scripts join the hook lists after the remap ends: a list that grows while it is
    // on would copy its handles through the remap, turning the source's scripts into the copy's.
    std::vector<Script*> scripts;
    {
        HandleRemap remap(&map);
        for (size_t i = 0; i < src.size(); ++i) {
            for (auto& c : src[i]->components_) {
                // Transforms were built above, where their links are made by hand.
                if (c.get() == src[i]->transform_) continue;
                std::unique_ptr<Component> copy = c->Clone();
                registry_.Fill(map[Key(c->Id())], copy.get());
                copy->gameObject_ = Handle<GameObject>(made[i]);
                if (auto* s = dynamic_cast<Script*>(copy.get())) scripts.push_back(s);
                made[i]->components_.push_back(std::move(copy));
            }
        }
    }
    for (Script* s : scripts) AddScript(s);
    GameObject* root = made.front();
    ++treeVersion_;
    if (parent) {
        // Linked directly, not through SetParent, so OnParentChanged does not run; the version
        // bump above and the WakeTree below do its work.
        root->transform_->parent_ = Handle<Transform>(parent);
        parent->children_.emplace_back(root->transform_);
    } else {
        (asTemplate ? templateRoots_ : roots_).emplace_back(root);
    }
    // Waking waits until the whole copy is linked, so an Awake can reach any part of it.
    if (!asTemplate) WakeTree(root);
    return root;
}

// ---- frame -----------------------------------------------------------------------------

void Engine::AddScript(Script* s) {
    // A new script joins every list; Compact later removes it from those whose hook it does not
    // answer.
    for (auto& list : hookLists_) list.emplace_back(s);
}

// Calls one hook on every live, started script of its list, in creation order; scripts created
// meanwhile wait for the next pass. A script seen not to answer the hook leaves the list at the
// next Compact.
template <class Call>
void Engine::RunHook(ScriptHook hook, Call call) {
    auto& list = hookLists_[int(hook)];
    // The walk goes by index up to the old size because a hook may create scripts, which grows the
    // list and can move its storage.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Script* s = list[i].Get();
        if (!s || !s->live_ || !s->started_) continue;
        if (!s->AnswersHook(hook)) {
            scriptsDirty_ = true;
            continue;
        }
        call(*s);
    }
}

void Engine::RunStarts() {
    // Taking the queue first means that anything enabled from inside a Start waits for the next
    // frame.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& h : pending) {
        Component* c = h.Get();
        // A component disabled before its Start is dropped here. Wake queues it again when it is
        // next enabled.
        if (!c || c->started_ || !c->live_) continue;
        c->started_ = true;
        c->Start();
    }
}

void Engine::RunFixedSteps() {
    const double fixed = time_.fixedDeltaTime;
    if (fixed <= 0) return;
    time_.fixedAccumulator += time_.deltaTime;
    // With the default settings this is 1/3 divided by 0.02, rounded up to 17 steps a frame.
    const int maxSteps = std::max(1, int(std::ceil(time_.maximumDeltaTime / fixed)));
    int steps = 0;
    // The small tolerance counts a step that rounding left a hair short. Frames of 0.01 s with a
    // 0.02 s step run no step in the first frame and one in the second.
    while (time_.fixedAccumulator >= fixed - 1e-7 && steps < maxSteps) {
        time_.inFixedStep = true;
        time_.fixedTime += fixed;
        RunHook(ScriptHook::FixedUpdate, [](Script& s) { s.FixedUpdate(); });
        RunPhase(Phase::FixedStep);
        time_.inFixedStep = false;
        time_.fixedAccumulator -= fixed;
        ++steps;
    }
    // Drops a backlog the cap could not clear. At timeScale 4, a frame of 1/3 s adds about 1.33 s;
    // 17 steps use 0.34 s, and the remaining 0.99 s is cut to 0.01 s, so fixedTime falls behind
    // time.
    if (steps == maxSteps && time_.fixedAccumulator > fixed) time_.fixedAccumulator = fixed * 0.5;
}

// Erasing shifts the entries RunHook walks by index, so this runs at the end of the frame, after
// the hooks.
void Engine::Compact() {
    if (!scriptsDirty_) return;
    for (int h = 0; h < int(ScriptHook::Count); ++h)
        std::erase_if(hookLists_[h], [h](const Handle<Script>& handle) {
            const Script* s = handle.Get();
            return !s || !s->AnswersHook(ScriptHook(h));
        });
    scriptsDirty_ = false;
}

void Engine::Frame(double hostSeconds) {
    // Written as a negated test so that NaN, which fails every comparison, also ends up as a frame
    // of zero length.
    if (!(hostSeconds >= 0) || !std::isfinite(hostSeconds)) hostSeconds = 0;
    inFrame_ = true;
    ++time_.frameCount;
    time_.unscaledDeltaTime = float(hostSeconds);
    // The cap applies before the scale: a stall of 1 s gives a deltaTime of 1/3 at scale 1 and 2/3
    // at scale 2, while the unscaled clocks advance by the full second.
    time_.deltaTime =
        float(std::min<double>(hostSeconds, time_.maximumDeltaTime) * time_.timeScale);
    time_.time += time_.deltaTime;
    time_.unscaledTime += hostSeconds;
    time_.realtimeSinceStartup += hostSeconds;

    RunPhase(Phase::Input);
    // Comes before the hooks because RunHook skips scripts that have not started.
    RunStarts();
    RunFixedSteps();
    RunHook(ScriptHook::Update, [](Script& s) { s.Update(); });
    RunPhase(Phase::PostUpdate);
    RunHook(ScriptHook::LateUpdate, [](Script& s) { s.LateUpdate(); });
    RunPhase(Phase::PostLateUpdate);
    RunPhase(Phase::Render);
    // Objects passed to Destroy during this frame stay live up to here, so they still get the
    // remaining hooks and the Render phase.
    FlushDestroyQueue();
    // Pending scene work runs after the hook walks and the destroy queue. FindService does not
    // create a SceneManager when there is none.
    if (auto* sm = FindService<SceneManager>()) sm->ProcessPending();
    RunPhase(Phase::EndOfFrame);
    Compact();
    inFrame_ = false;
}

void Engine::RunFrames(int n, double hostSeconds) {
    for (int i = 0; i < n; ++i) Frame(hostSeconds);
}

}  // namespace engine
