#pragma once
// The running engine: object registry, scene roots, lifecycle, services, systems and the frame
// (its order is written down in engine/core/frame_order.h).
//
// One Engine exists at a time; it makes itself current on construction.
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/frame_order.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

class Script;

// Per-engine state owned by a layer (physics world, tween manager, audio...). Created on first
// use with Engine::Service<T>(), destroyed after every object, newest first.
class Service {
  public:
    virtual ~Service() = default;
};

// The clock of one engine. Written only by the engine's frame and by the setters in
// engine/core/time.h; every other layer reads it through Time.
struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0, realtimeSinceStartup = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();  // asserts that an engine exists
    static Engine* Current();

    // Runs one frame whose host clock advanced by `hostSeconds` (unscaled).
    void Frame(double hostSeconds);
    // Headless convenience: n frames of 1/100 s each.
    void RunFrames(int n, double hostSeconds = 0.01);
    bool inFrame() const { return inFrame_; }

    ObjectRegistry& registry() { return registry_; }

    template <class T>
    T& Service() {
        auto key = std::type_index(typeid(T));
        auto it = serviceIndex_.find(key);
        if (it != serviceIndex_.end()) return static_cast<T&>(*services_[it->second]);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        serviceIndex_[key] = services_.size();
        services_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* FindService() {
        auto it = serviceIndex_.find(std::type_index(typeid(T)));
        return it == serviceIndex_.end() ? nullptr : static_cast<T*>(services_[it->second].get());
    }

    // Systems run at their phase, lower order first, equal orders in insertion order (the
    // engine's own slots are named in FrameSlot). One added while its phase runs starts on the
    // next frame.
    int AddSystem(Phase phase, int order, std::function<void()> fn);
    void RemoveSystem(int id);

    // Scene roots in order (not templates).
    std::vector<GameObject*> RootObjects() const;

    // Change counters for caches that must never go stale: each moves with every change of its
    // kind, so a cache that kept the value it was filled at is exact while the value holds.
    //   componentListVersion: a component added to or removed from a living object
    //   treeVersion: a destroy mark, a re-parenting or a new tree placed anywhere
    uint64_t componentListVersion() const { return componentListVersion_; }
    uint64_t treeVersion() const { return treeVersion_; }
    // Scripts still called for a per-frame hook, destroyed ones not yet dropped included
    // (tests, benchmarks).
    size_t hookScriptCount(ScriptHook h) const { return hookLists_[int(h)].size(); }

  private:
    // Object plumbing, private to engine/core: every other layer goes through the public API
    // of GameObject, Component, Transform and the lifetime functions of game_object.h.
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Resources;
    friend class SceneManager;
    friend struct TimeAccess;  // engine/core/time.cpp: the only writer of the clock besides Frame
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyImmediate(Component*);
    friend GameObject* Instantiate(const GameObject*, Transform*);
    friend GameObject* Instantiate(const GameObject*, Vec3, Quat, Transform*);
    friend void DontDestroyOnLoad(GameObject*);

    // While suspended (a scene being built), new objects are not woken; Resume wakes them all,
    // every Awake before any Start.
    void SuspendWake() { ++suspend_; }
    void ResumeWake();

    GameObject* NewObject(std::string name, bool asTemplate);
    void AttachComponent(GameObject* go, std::unique_ptr<Component> c);
    void OnParentChanged(GameObject* go, Transform* oldParent);
    void SetActive(GameObject* go, bool on);
    void SetEnabled(Component* c, bool on);
    void Destroy(GameObject* go, float delay);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* go);
    void DestroyImmediate(Component* c);
    GameObject* Instantiate(const GameObject* tmpl, Transform* parent);
    void MarkDontDestroyOnLoad(GameObject* go);
    // Destroys every scene root that is not kept across loads (used by scene loading).
    void ClearScene();

    struct System {
        int id, order;
        std::function<void()> fn;
    };
    void RunPhase(Phase p);
    void WakeTree(GameObject* root);
    void SleepTree(GameObject* root);
    void Wake(Component* c);
    void Sleep(Component* c);
    void RunStarts();
    void RunFixedSteps();
    void FlushDestroyQueue();
    void Compact();
    void FreeTree(GameObject* go);
    void AddScript(Script* s);
    template <class Call>
    void RunHook(ScriptHook hook, Call call);

    ObjectRegistry registry_;
    TimeState time_;
    std::vector<Handle<GameObject>> roots_;
    std::vector<Handle<GameObject>> templateRoots_;
    // The scripts in creation order, one list per per-frame hook (FixedUpdate, Update,
    // LateUpdate). A script is left out of a hook's list once it has shown it does not answer
    // that hook (Script::AnswersHook), so marker scripts cost no call per frame.
    std::vector<Handle<Script>> hookLists_[int(ScriptHook::Count)];
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<GameObject>> pendingWake_;
    std::vector<ObjectId> destroyQueue_;
    struct Delayed {
        double at;
        Handle<GameObject> obj;
    };
    std::vector<Delayed> delayedDestroy_;
    std::vector<std::shared_ptr<System>> systems_[int(Phase::Count)];
    int nextSystemId_ = 1;
    int suspend_ = 0;
    bool inFrame_ = false;
    bool scriptsDirty_ = false;
    uint64_t componentListVersion_ = 1;
    uint64_t treeVersion_ = 1;
    std::vector<std::unique_ptr<engine::Service>> services_;
    std::map<std::type_index, size_t> serviceIndex_;
};

}  // namespace engine
