// Listener identity of UI events: an object and a member function, with the object's life.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "uikit/event_listener.h"
#include "uikit/registered_object.h"

namespace {

struct Sink : uikit::RegisteredObject {
    Sink(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    std::string name;
    std::vector<std::string>* log;
    void OnClick() { log->push_back(name); }
};

// An object disposed without removing its listener, and a new one of the same class made at the
// same address: the new one's listener is taken, and the stale entry is not run on top of it.
TEST(UiListeners, AGoneObjectsEntryGivesWayToANewObjectAtItsAddress) {
    engine::Engine engine;
    uikit::EventListener onClick;
    std::vector<std::string> log;
    alignas(Sink) unsigned char storage[sizeof(Sink)];
    Sink* a = new (storage) Sink("a", &log);
    onClick.Add(a, &Sink::OnClick);
    a->~Sink();
    Sink* b = new (storage) Sink("b", &log);
    onClick.Add(b, &Sink::OnClick);
    EXPECT_TRUE(onClick.Has(b, &Sink::OnClick));
    EXPECT_EQ(onClick.count(), 1);
    uikit::EventContext ctx;
    onClick.Call(ctx);
    EXPECT_EQ(log, std::vector<std::string>{"b"});
    onClick.Remove(b, &Sink::OnClick);
    EXPECT_TRUE(onClick.isEmpty());
    b->~Sink();
}

}  // namespace
