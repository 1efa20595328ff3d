/*
 * Hands out slot ids for objects and makes old ids read as null by changing a slot's generation
 * when it is freed. Reserve takes a slot, Fill binds an object to it, and Remove puts the index
 * back for reuse. Separately, a thread-local map that HandleRemap installs for a scope redirects
 * ids as handles are copied.
 */
#include "engine/core/object.h"

#include <cassert>

namespace engine {
namespace {
ObjectRegistry* g_registry = nullptr;
thread_local const std::unordered_map<uint64_t, ObjectId>* g_remap = nullptr;
}  // namespace

Object::~Object() = default;

ObjectRegistry::ObjectRegistry() {
    static uint32_t epoch = 0;
    // The first registry starts its slots at 0x10001, the second at 0x20001.
    firstGeneration_ = (++epoch << 16) | 1;
    // Uses up index 0, so Reserve starts at 1.
    slots_.resize(1);
}
ObjectRegistry::~ObjectRegistry() {
    if (g_registry == this) g_registry = nullptr;
}

ObjectId ObjectRegistry::Reserve() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back({nullptr, firstGeneration_});
    }
    ++live_;
    return {index, slots_[index].generation};
}

void ObjectRegistry::Fill(ObjectId id, Object* obj) {
    assert(id.index < slots_.size() && slots_[id.index].generation == id.generation &&
           "Fill takes an id from Reserve");
    slots_[id.index].object = obj;
    obj->id_ = id;
}

ObjectId ObjectRegistry::Add(Object* obj) {
    ObjectId id = Reserve();
    Fill(id, obj);
    return id;
}

void ObjectRegistry::Remove(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    // On wraparound generation 0 is skipped.
    if (s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
    --live_;
}

ObjectRegistry* ObjectRegistry::Current() {
    return g_registry;
}
void ObjectRegistry::SetCurrent(ObjectRegistry* r) {
    g_registry = r;
}

// Keeps the outer map, so nested remaps unwind in order.
HandleRemap::HandleRemap(const std::unordered_map<uint64_t, ObjectId>* map) : previous_(g_remap) {
    g_remap = map;
}
HandleRemap::~HandleRemap() {
    g_remap = previous_;
}

ObjectId HandleRemap::Apply(ObjectId id) {
    if (!g_remap || id.index == 0) return id;
    auto it = g_remap->find(Key(id));
    return it == g_remap->end() ? id : it->second;
}

}  // namespace engine
