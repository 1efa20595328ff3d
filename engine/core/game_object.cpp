/*
 * Gives scene objects their behaviour by walking the transform tree and handing lifetime work to
 * the engine. Lookups start at the engine's root objects and descend through child handles,
 * pruning at inactive objects, so a hidden parent hides its whole subtree. State questions go the
 * other way, climbing from an object through parentObject(). Lookups, SetActive and IsDestroying
 * cope with having no current engine, while creating, attaching and destroying go through
 * Engine::Get(). The free functions at the end turn null arguments into no-ops before the engine
 * sees them.
 */
#include "engine/core/game_object.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/script.h"

namespace engine {
namespace {

// Depth-first, parent before children, so an object wins over its own descendants and an earlier
// sibling's subtree wins over a later sibling.
GameObject* FindByName(GameObject* g, std::string_view name) {
    if (!g->activeSelf()) return nullptr;
    if (g->name() == name) return g;
    for (auto& c : g->transform()->children())
        if (Transform* t = c.Get())
            if (GameObject* f = FindByName(t->gameObject(), name)) return f;
    return nullptr;
}

}  // namespace

// Components are freed through the unique_ptrs in components_; transform_ only points at the first
// of them and must not be deleted separately.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* g = Engine::Get().NewObject(std::move(name), false);
    if (parent) g->transform()->SetParent(parent, false);
    return g;
}

GameObject* GameObject::Find(std::string_view path) {
    Engine* e = Engine::Current();
    if (!e || path.empty()) return nullptr;
    auto roots = e->RootObjects();
    if (path.find('/') == std::string_view::npos) {
        for (GameObject* r : roots)
            if (GameObject* f = FindByName(r, path)) return f;
        return nullptr;
    }
    // "/A" looks at roots only, while "A" without a slash took the search above and may match at
    // any depth.
    if (path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    // For "UI/Panel/Ok", first is "UI" and rest is "Panel/Ok"; the loop below then consumes
    // "Panel" and "Ok" one level at a time. If the walk fails under one root, the next root with
    // the same name is tried.
    for (GameObject* r : roots) {
        if (r->name() != first || !r->activeSelf()) continue;
        // Walk active children only.
        GameObject* cur = r;
        std::string_view p = rest;
        bool ok = true;
        while (ok && !p.empty()) {
            size_t s = p.find('/');
            std::string_view seg = p.substr(0, s);
            p = s == std::string_view::npos ? "" : p.substr(s + 1);
            // Skips the empty segments of doubled or trailing slashes, so "A//B/" finds the same
            // object as "A/B".
            if (seg.empty()) continue;
            GameObject* next = nullptr;
            // The first active child of that name is final: there is no backtracking to a sibling
            // with the same name if the rest of the path fails below it.
            for (auto& c : cur->transform()->children()) {
                Transform* t = c.Get();
                if (t && t->gameObject()->activeSelf() && t->gameObject()->name() == seg) {
                    next = t->gameObject();
                    break;
                }
            }
            if (next)
                cur = next;
            else
                ok = false;
        }
        if (ok) return cur;
    }
    return nullptr;
}

// Walks the whole active scene before taking the first match, so it costs as much as fetching them
// all.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (GameObject* r : e->RootObjects())
        r->Walk(false, [&](const GameObject& g) {
            // Walk hands out const references; the cast restores the mutable pointer that callers
            // of this lookup expect.
            if (g.tag() == tag) out.push_back(const_cast<GameObject*>(&g));
            return true;
        });
    return out;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warn("object '{}': layer {} out of range 0..31 ignored", name_, layer);
        return;
    }
    layer_ = layer;
}

// One inactive ancestor is enough to make the answer false, even when this object's own flag is
// on.
bool GameObject::activeInHierarchy() const {
    if (isAsset_) return false;
    for (const GameObject* g = this; g; g = g->parentObject())
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    // A repeated call stops here, so the engine hears only of real changes. The flag is written
    // before the engine is told, so code it runs already reads the new state.
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (Engine* e = Engine::Current()) e->SetActive(this, on);
}

bool GameObject::IsDestroying() const {
    const Engine* e = Engine::Current();
    const uint64_t version = e ? e->treeVersion() : 0;
    // Version 0 stands for no usable cache: without an engine the parents are walked on every
    // call, and storing 0 below leaves the cache marked as empty.
    if (version != 0 && version == destroyingSeenAt_) return destroyingCached_;
    bool marked = false;
    for (const GameObject* g = this; g && !marked; g = g->parentObject())
        marked = g->destroyQueued_ || g->destroyingNow_;
    destroyingCached_ = marked;
    destroyingSeenAt_ = version;
    return marked;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* t = ComponentRegistry::Get().Find(typeName);
    if (!t) {
        Log::Warn("object '{}': unknown component type '{}'", name_, typeName);
        return nullptr;
    }
    return t->add(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    // The raw pointer is taken first because the move empties c.
    Component* raw = c.get();
    Engine::Get().AttachComponent(this, std::move(c));
    return raw;
}

bool GameObject::SendMessage(const std::string& method, const std::string& arg) {
    bool any = false;
    // Handles are gathered before any delivery because a script's reaction may add or destroy
    // components, which would upset a loop over components_. A script that is gone by its turn
    // yields null and is skipped.
    std::vector<Handle<Script>> scripts;
    for (auto& c : components_)
        if (auto* s = dynamic_cast<Script*>(c.get())) scripts.emplace_back(s);
    for (auto& h : scripts)
        if (Script* s = h.Get()) any |= s->ReceiveMessage(method, arg);
    return any;
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

void Destroy(GameObject* obj, float delaySeconds) {
    if (obj) Engine::Get().Destroy(obj, delaySeconds);
}
void Destroy(Component* c) {
    if (c) Engine::Get().Destroy(c);
}
void DestroyImmediate(GameObject* obj) {
    if (obj) Engine::Get().DestroyImmediate(obj);
}
void DestroyImmediate(Component* c) {
    if (c) Engine::Get().DestroyImmediate(c);
}
GameObject* Instantiate(const GameObject* tmpl, Transform* parent) {
    return tmpl ? Engine::Get().Instantiate(tmpl, parent) : nullptr;
}
GameObject* Instantiate(const GameObject* tmpl, Vec3 position, Quat rotation, Transform* parent) {
    if (!tmpl) return nullptr;
    Engine& e = Engine::Get();
    // Place before waking so Awake sees the final pose.
    e.SuspendWake();
    GameObject* g = e.Instantiate(tmpl, parent);
    if (g) g->transform()->SetPositionAndRotation(position, rotation);
    // Must run even when Instantiate gave null, to balance SuspendWake; otherwise waking would
    // stay suspended.
    e.ResumeWake();
    return g;
}
void DontDestroyOnLoad(GameObject* obj) {
    if (obj) Engine::Get().MarkDontDestroyOnLoad(obj);
}

}  // namespace engine
