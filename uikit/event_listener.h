#pragma once
// UI events (click, touch begin / move / end) and their listener lists.
//
// A listener is either bound to an object and a member function, and then identified by that
// pair (adding the same pair twice keeps one entry; Remove(obj, &T::Method) takes it out), or a
// plain callable identified by the token Add returns. The pair includes the object's registry id,
// so an entry left by a disposed object neither blocks nor doubles a new object's listener at the
// same address: adding a pair drops the entries of objects that are gone. Listeners added or
// removed while the event runs take effect from the next call.
#include <functional>
#include <vector>

#include "engine/core/member_key.h"
#include "uikit/geometry.h"

namespace uikit {

class GObject;

struct EventContext {
    // The object whose listeners run now, and the one the event started at (they differ while
    // the event bubbles up to parents). Valid for the duration of the call.
    GObject* sender = nullptr;
    GObject* initiator = nullptr;
    // For GList::onClickItem: the item that was clicked.
    GObject* item = nullptr;
    // Pointer position in screen pixels, top-left origin, and the finger.
    Vec2 position{0, 0};
    int touchId = 0;

    // Parents above the sender do not hear this event.
    void StopPropagation() { stopped_ = true; }
    bool isPropagationStopped() const { return stopped_; }

  private:
    bool stopped_ = false;
};

class EventListener {
  public:
    using Fn = std::function<void(EventContext&)>;

    template <class T>
    void Add(T* obj, void (T::*method)()) {
        AddKeyed(KeyOf(obj, method), [obj, method](EventContext&) { (obj->*method)(); });
    }
    template <class T>
    void Add(T* obj, void (T::*method)(EventContext&)) {
        AddKeyed(KeyOf(obj, method), [obj, method](EventContext& c) { (obj->*method)(c); });
    }
    template <class T, class M>
    void Remove(T* obj, M method) {
        RemoveKeyed(KeyOf(obj, method));
    }
    template <class T, class M>
    bool Has(T* obj, M method) const {
        return HasKeyed(KeyOf(obj, method));
    }

    // A plain callable; the token removes it again.
    int Add(Fn fn);
    int Add(std::function<void()> fn);
    void Remove(int token);
    // Removes every listener, then adds `fn`.
    int Set(Fn fn);

    void Clear() { entries_.clear(); }
    bool isEmpty() const { return entries_.empty(); }
    int count() const { return int(entries_.size()); }

    // Runs every listener with `ctx` (a snapshot of the list: changes apply to later calls).
    void Call(EventContext& ctx) const;

  private:
    using Key = engine::MemberKey;
    struct Entry {
        Key key;
        int token = 0;
        Fn fn;
    };
    template <class T, class M>
    static Key KeyOf(T* obj, M method) {
        return Key::Of(obj, method);
    }
    void AddKeyed(Key key, Fn fn);
    void RemoveKeyed(const Key& key);
    bool HasKeyed(const Key& key) const;

    std::vector<Entry> entries_;
    int nextToken_ = 1;
};

}  // namespace uikit
