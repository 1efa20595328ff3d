/*
 * Keeps one ordered list of callbacks for two kinds of listener: keyed entries, found by object
 * and method, and plain callables, found by token. Call runs them in the order they were added.
 */
#include "uikit/event_listener.h"

#include <algorithm>

namespace uikit {

int EventListener::Add(Fn fn) {
    if (!fn) return 0;
    // Tokens start at 1, which leaves 0 to mean that nothing was added; Remove ignores it.
    int token = nextToken_++;
    entries_.push_back({Key{}, token, std::move(fn)});
    return token;
}

int EventListener::Add(std::function<void()> fn) {
    if (!fn) return 0;
    return Add(Fn([fn = std::move(fn)](EventContext&) { fn(); }));
}

void EventListener::Remove(int token) {
    if (token == 0) return;
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

int EventListener::Set(Fn fn) {
    entries_.clear();
    return Add(std::move(fn));
}

void EventListener::AddKeyed(Key key, Fn fn) {
    // Plain callables have a null key and must survive this sweep, hence the IsNull test before
    // Alive.
    std::erase_if(entries_, [](const Entry& e) { return !e.key.IsNull() && !e.key.Alive(); });
    if (HasKeyed(key)) return;
    entries_.push_back({key, nextToken_++, std::move(fn)});
}

void EventListener::RemoveKeyed(const Key& key) {
    std::erase_if(entries_, [&key](const Entry& e) { return e.key == key; });
}

bool EventListener::HasKeyed(const Key& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&key](const Entry& e) { return e.key == key; });
}

void EventListener::Call(EventContext& ctx) const {
    if (entries_.empty()) return;
    // A listener may remove itself or others, or dispose the sender: run over a snapshot.
    std::vector<Fn> snapshot;
    // Copying the callables keeps the loop valid when entries_ changes; a listener removed during
    // the call still runs this once.
    snapshot.reserve(entries_.size());
    for (auto& e : entries_) snapshot.push_back(e.fn);
    for (auto& fn : snapshot) fn(ctx);
}

}  // namespace uikit
