#pragma once
// Components hang off a GameObject. Lifecycle (driven by the engine, pinned by tests):
//   Awake     once, when the component is first active in the hierarchy of a scene object; runs
//             inside AddComponent / Instantiate / SetActive(true) / scene load, before they return.
//   OnEnable  right after Awake, and whenever it becomes enabled and active again.
//   Start     once, at the start of the first frame after it was enabled (never in the creating
//   call). OnDisable when it stops being enabled-and-active (also before OnDestroy). OnDestroy when
//   it is removed (end of frame for Destroy, at once for DestroyImmediate),
//             only if Awake ran.
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;

// A member that is not copied by Instantiate: runtime state such as a pointer into a library.
template <class T>
struct Fresh {
    T value{};
    Fresh() = default;
    Fresh(const Fresh&) {}
    Fresh& operator=(const Fresh&) { return *this; }
};

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& o);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const;
    Handle<GameObject> gameObjectHandle() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, awake and on an object active in the scene hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    // Marked by Destroy (self or an ancestor object) and waiting for the end of the frame.
    bool IsDestroying() const;

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual const char* TypeName() const = 0;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class Engine;
    friend class GameObject;
    Handle<GameObject> gameObject_;
    bool enabled_ = true;
    // Runtime lifecycle state, never copied.
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered and not yet OnDisable
    bool started_ = false;
    bool destroyQueued_ = false;
    bool destroyingNow_ = false;
};

// Defines Clone and TypeName; put it in the public part of every concrete component class.
#define ENGINE_COMPONENT(T)                                       \
    std::unique_ptr<::engine::Component> Clone() const override { \
        return std::make_unique<T>(*this);                        \
    }                                                             \
    const char* TypeName() const override {                       \
        return #T;                                                \
    }

}  // namespace engine
