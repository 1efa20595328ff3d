#pragma once
// Scene objects. Handles (index + generation) are the only references that may be kept across
// frames; raw pointers from Get() are valid until the end of the frame at most.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class GameObject final : public Object {
  public:
    // A new active object at the scene root (or under `parent`, keeping local values).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // "A/B" is a root-anchored path over active objects; a plain name finds the first active
    // object of that name anywhere. Null when missing.
    static GameObject* Find(std::string_view path);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31; out of range is logged and ignored

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor, and part of the running scene (templates never are).
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool isTemplate() const { return isAsset_; }
    // Marked by Destroy (itself or an ancestor) and waiting for the end of the frame. Cached
    // against the engine's tree version, so the walk up the parents runs once per change.
    bool IsDestroying() const;

    Transform* transform() const { return transform_; }

    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component by registered type name (see ComponentRegistry); null when unknown.
    Component* AddComponent(std::string_view typeName);
    // Takes ownership and runs Awake/OnEnable when this object is active in the scene.
    Component* Attach(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.GetComponent<T>();
            return !found;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const GameObject& g) {
            for (T* t : g.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parentObject())
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Delivers a message to every script on this object that answers `method`.
    bool SendMessage(const std::string& method, const std::string& arg = {});

    GameObject* parentObject() const;

    // Pre-order over this object and its descendants; `visit` returns false to stop.
    template <class F>
    void Walk(bool includeInactive, F&& visit) const {
        WalkImpl(includeInactive, visit);
    }

  private:
    friend class Engine;
    GameObject() = default;
    template <class F>
    bool WalkImpl(bool includeInactive, F& visit) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool isAsset_ = false;  // part of a loaded template, outside the running scene
    bool destroyQueued_ = false;
    bool destroyingNow_ = false;
    bool dontDestroyOnLoad_ = false;
    mutable bool destroyingCached_ = false;
    mutable uint64_t destroyingSeenAt_ = 0;  // tree version of the cached answer; 0: none
    Transform* transform_ = nullptr;         // components_[0]
    std::vector<std::unique_ptr<Component>> components_;
};

template <class F>
bool GameObject::WalkImpl(bool includeInactive, F& visit) const {
    if (!includeInactive && !activeSelf_) return true;
    if (!visit(*this)) return false;
    for (auto& child : transform_->children()) {
        Transform* t = child.Get();
        if (t && !t->gameObject()->WalkImpl(includeInactive, visit)) return false;
    }
    return true;
}

// Object lifetime helpers (the engine's free functions).
// Deferred to the end of the frame; until then the object stays non-null and findable but gets
// no more physics callbacks. `delaySeconds` (scaled time) postpones the mark itself.
void Destroy(GameObject* obj, float delaySeconds = 0);
void Destroy(Component* c);
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* c);
// Deep copy of `tmpl` and its tree with every component's fields; references inside the tree
// are remapped to the copy. Keeps the template's active flags and its local placement under
// `parent` (null: scene root).
GameObject* Instantiate(const GameObject* tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* tmpl, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* tmplComponent,
                                                        Transform* parent = nullptr) {
    if (!tmplComponent) return nullptr;
    const GameObject* src = tmplComponent->gameObject();
    GameObject* copy = Instantiate(src, parent);
    if (!copy) return nullptr;
    // Same index among the copy's components as in the source.
    const auto& sc = src->components();
    for (size_t i = 0; i < sc.size(); ++i)
        if (sc[i].get() == tmplComponent) return static_cast<T*>(copy->components()[i].get());
    return nullptr;
}
// Keeps a root object (re-rooting it if needed) across scene loads.
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine
