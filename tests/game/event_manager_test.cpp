#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <new>

#include "engine/core/core.h"
#include "game/core/event_manager.h"
#include "tests/game/log_capture.h"

using namespace game;

namespace {

// An engine object of its own, like the scripts and windows that subscribe in the game: it holds
// a registry slot while it lives, so the bus can tell when it is gone.
struct Listener : engine::Object {
    Listener(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {
        engine::ObjectRegistry::Current()->Add(this);
    }
    ~Listener() override {
        if (auto* reg = engine::ObjectRegistry::Current()) reg->Remove(Id());
    }
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void()> reaction;
    void On(const Values& p) {
        log->push_back(name + ":" + (p.empty() ? "" : std::to_string(ValueAsInt(p[0]))));
        if (reaction) reaction();
    }
    void Other(const Values&) { log->push_back(name + ":other"); }
    CallBack cb() { return CallBack::Bind(this, &Listener::On); }
};

class EventBus : public ::testing::Test {
  protected:
    engine::Engine engine;
    EventManager& bus = EventManager::Instace();
    std::vector<std::string> log;
};

TEST_F(EventBus, ListenersRunInSubscriptionOrderWithTheSameArray) {
    Listener a{"a", &log}, b{"b", &log};
    bus.AddEvent(EventKey::RefreshFPS, a.cb());
    bus.AddEvent(EventKey::RefreshFPS, b.cb());
    bus.EmitEvent(EventKey::RefreshFPS, {60});
    EXPECT_EQ(log, (std::vector<std::string>{"a:60", "b:60"}));
}

TEST_F(EventBus, FreshCallbackOfSameObjectAndMethodUnsubscribes) {
    Listener a{"a", &log};
    bus.AddEvent(EventKey::RefreshFPS, CallBack::Bind(&a, &Listener::On));
    bus.AddEvent(EventKey::RefreshFPS, CallBack::Bind(&a, &Listener::Other));  // a different method
    test::LogCapture lines;
    bus.RemoveEvent(EventKey::RefreshFPS, CallBack::Bind(&a, &Listener::On));
    bus.EmitEvent(EventKey::RefreshFPS, {});
    EXPECT_EQ(log, (std::vector<std::string>{"a:other"}));
    EXPECT_EQ(lines.Lines(), std::vector<std::string>{});  // nothing logged, at any level
}

TEST_F(EventBus, DuplicateSubscriptionIsCalledOnce) {
    Listener a{"a", &log};
    test::LogCapture lines;
    bus.AddEvent(EventKey::OpenTips, a.cb());
    bus.AddEvent(EventKey::OpenTips, a.cb());
    ASSERT_EQ(lines.Lines().size(), 1u);
    EXPECT_TRUE(lines.Lines()[0].starts_with("已添加该事件监听:")) << lines.Lines()[0];
    EXPECT_EQ(bus.ListenerCount(EventKey::OpenTips), 1);
    bus.EmitEvent(EventKey::OpenTips, {});
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(EventBus, KeysWithoutListenersAreHarmless) {
    {
        test::LogCapture lines;
        bus.EmitEvent(EventKey::RefreshGem, {});
        bus.RemoveEvent(EventKey::StartLevel, CallBack{});
        EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"没有添加该事件:RefreshGem",
                                                           "没有添加该事件监听:StartLevel"}));
    }
    EXPECT_EQ(bus.ListenerCount(EventKey::RefreshGem), -1);
    Listener a{"a", &log};
    bus.AddEvent(EventKey::RefreshGem, a.cb());
    bus.RemoveEvent(EventKey::RefreshGem, a.cb());
    EXPECT_EQ(bus.ListenerCount(EventKey::RefreshGem), 0);  // the key stays
    bus.EmitEvent(EventKey::RefreshGem, {});
    EXPECT_TRUE(log.empty());
}

// Listeners that change the list while an emission runs: the emission never skips a listener
// that stays subscribed, never calls one removed before its turn, never runs past the end; and
// the list it leaves is what a second, quiet emission calls.
struct ChangeCase {
    const char* name;
    int actor;  // index of the listener that acts when called
    // "remove-self", "remove-next", "remove-prev", "add-new", "remove-all", or "replace-next":
    // the next listener dies without unsubscribing and a new listener "B" of the same class,
    // made at the very same address, subscribes.
    const char* action;
    std::vector<std::string> expected;
    std::vector<std::string> after;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << "listener " << c.actor << " does " << c.action;
}

class EventBusChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(EventBusChanges, EmissionWalksASnapshot) {
    engine::Engine engine;
    auto& bus = EventManager::Instace();
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Listener>> ls;
    for (const char* n : {"a", "b", "c"}) ls.push_back(std::make_unique<Listener>(n, &log));
    Listener extra{"x", &log};
    const ChangeCase& c = GetParam();
    const std::string action = c.action;
    ls[c.actor]->reaction = [&, action] {
        const int i = c.actor;
        if (action == "remove-self") bus.RemoveEvent(EventKey::CallGuide, ls[i]->cb());
        if (action == "remove-next") bus.RemoveEvent(EventKey::CallGuide, ls[i + 1]->cb());
        if (action == "remove-prev") bus.RemoveEvent(EventKey::CallGuide, ls[i - 1]->cb());
        if (action == "add-new") bus.AddEvent(EventKey::CallGuide, extra.cb());
        if (action == "remove-all")
            for (auto& l : ls) bus.RemoveEvent(EventKey::CallGuide, l->cb());
        if (action == "replace-next") {
            Listener* at = ls[i + 1].get();
            at->~Listener();
            new (at) Listener("B", &log);
            bus.AddEvent(EventKey::CallGuide, at->cb());
        }
    };
    for (auto& l : ls) bus.AddEvent(EventKey::CallGuide, l->cb());
    bus.EmitEvent(EventKey::CallGuide, {1});
    EXPECT_EQ(log, c.expected);

    for (auto& l : ls) l->reaction = nullptr;
    log.clear();
    bus.EmitEvent(EventKey::CallGuide, {1});
    EXPECT_EQ(log, c.after);
    EXPECT_EQ(bus.ListenerCount(EventKey::CallGuide), int(c.after.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Game, EventBusChanges,
    ::testing::Values(
        ChangeCase{"RemoveSelf", 0, "remove-self", {"a:1", "b:1", "c:1"}, {"b:1", "c:1"}},
        ChangeCase{"RemoveSelfLast", 2, "remove-self", {"a:1", "b:1", "c:1"}, {"a:1", "b:1"}},
        ChangeCase{"RemoveNext", 0, "remove-next", {"a:1", "c:1"}, {"a:1", "c:1"}},
        ChangeCase{"RemovePrevious", 1, "remove-prev", {"a:1", "b:1", "c:1"}, {"b:1", "c:1"}},
        ChangeCase{
            "AddDuringEmission", 1, "add-new", {"a:1", "b:1", "c:1"}, {"a:1", "b:1", "c:1", "x:1"}},
        ChangeCase{"RemoveAll", 0, "remove-all", {"a:1"}, {}},
        // The dead listener is neither called nor mistaken for the new one at its address.
        ChangeCase{
            "ReplacedAtTheSameAddress", 0, "replace-next", {"a:1", "c:1"}, {"a:1", "c:1", "B:1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Listeners read payload values as the type they expect; anything else is the fallback.
TEST(EventValues, ReadAsTheAskedTypeOrTheFallback) {
    struct Row {
        Value v;
        int asInt;
        std::string asString;
    } rows[] = {
        {5, 5, "-"},      {2.9f, 2, "-"},
        {-2.9f, -2, "-"}, {std::numeric_limits<float>::quiet_NaN(), -1, "-"},
        {3e9f, -1, "-"},  {std::string("12"), -1, "12"},
        {true, -1, "-"},  {engine::ObjectId{3, 1}, -1, "-"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ValueAsInt(r.v, -1), r.asInt) << r.v.index();
        EXPECT_EQ(ValueAsString(r.v, "-"), r.asString) << r.v.index();
    }
}

TEST_F(EventBus, CallbackOfADestroyedEngineObjectIsSkipped) {
    struct Sink : engine::Script {
        ENGINE_COMPONENT(Sink)
        int* hits = nullptr;
        void On(const Values&) { ++*hits; }
    };
    int hits = 0;
    auto* g = engine::GameObject::Create("sink");
    auto* s = g->AddComponent<Sink>();
    s->hits = &hits;
    bus.AddEvent(EventKey::RefreshBossHp, CallBack::Bind(s, &Sink::On));
    bus.EmitEvent(EventKey::RefreshBossHp, {});
    engine::DestroyImmediate(g);
    EXPECT_EQ(bus.ListenerCount(EventKey::RefreshBossHp), 1);  // it never unsubscribed
    bus.EmitEvent(EventKey::RefreshBossHp, {});
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(bus.ListenerCount(EventKey::RefreshBossHp), 0);  // and the emission dropped it
}

}  // namespace
