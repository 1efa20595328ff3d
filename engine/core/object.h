#pragma once
// Every engine object (game objects, components, UI objects) lives in one registry slot and is
// referred to across frames by an id of slot index + generation. A destroyed object's slot gets a
// new generation, so every old id reads as null from that moment on.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot: a default id is null
    uint32_t generation = 0;
    bool IsNull() const { return index == 0; }
    bool operator==(const ObjectId&) const = default;
};

class Object {
  public:
    Object() = default;
    // A copy is a new object: it never inherits the original's registry slot.
    Object(const Object&) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId Id() const { return id_; }

  private:
    friend class ObjectRegistry;
    ObjectId id_{};
};

class ObjectRegistry {
  public:
    ObjectRegistry();
    ~ObjectRegistry();
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    ObjectId Add(Object* obj);
    // Takes a slot now and fills it later: Instantiate needs the clone's ids before copying fields.
    ObjectId Reserve();
    void Fill(ObjectId id, Object* obj);
    // Frees the slot (bumps its generation); the caller owns and deletes the object.
    void Remove(ObjectId id);
    Object* Lookup(ObjectId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    size_t LiveCount() const { return live_; }

    // The registry of the running engine; null when none exists.
    static ObjectRegistry* Current();
    static void SetCurrent(ObjectRegistry* r);

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    // New slots start at a generation unique to this registry, so an id kept from an earlier
    // engine (a static handle in a test run) never matches an object of a later one.
    uint32_t firstGeneration_ = 1;
    size_t live_ = 0;
};

// While Instantiate copies components, every Handle copied maps ids of the source tree to the
// clone's ids, so references inside a template point inside its copy (vectors and lambdas too).
class HandleRemap {
  public:
    explicit HandleRemap(const std::unordered_map<uint64_t, ObjectId>* map);
    ~HandleRemap();
    static ObjectId Apply(ObjectId id);

  private:
    const std::unordered_map<uint64_t, ObjectId>* previous_;
};

inline uint64_t Key(ObjectId id) {
    return (uint64_t(id.index) << 32) | id.generation;
}

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* obj) : id_(obj ? obj->Id() : ObjectId{}) {}
    explicit Handle(ObjectId id) : id_(id) {}
    Handle(const Handle& o) : id_(HandleRemap::Apply(o.id_)) {}
    Handle& operator=(const Handle& o) {
        id_ = HandleRemap::Apply(o.id_);
        return *this;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& o)
        : id_(HandleRemap::Apply(o.Id())) {}

    // Valid until the end of the frame at most; null once the object is destroyed.
    T* Get() const {
        auto* reg = ObjectRegistry::Current();
        return reg ? static_cast<T*>(reg->Lookup(id_)) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    ObjectId Id() const { return id_; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    template <class U>
    Handle<U> Cast() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

  private:
    ObjectId id_{};
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    size_t operator()(const engine::ObjectId& id) const noexcept {
        return std::hash<uint64_t>()(engine::Key(id));
    }
};
