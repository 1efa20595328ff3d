#pragma once
// The game's publish/subscribe hub. Listeners run in subscription order, inside the emitter's
// call. An emission walks a snapshot of the key's list, so listeners that subscribe or
// unsubscribe (themselves or others) while it runs can neither make it skip a listener that
// stays subscribed nor run past the list: one added meanwhile waits for the next emission, one
// removed meanwhile is not called. Listeners of engine objects that died without unsubscribing
// are dropped at the key's next add, remove or emit.
#include <map>
#include <vector>

#include "engine/core/engine.h"
#include "game/core/call_back.h"
#include "game/core/event_key.h"

namespace game {

class EventManager : public engine::Service {
  public:
    using CallBack = game::CallBack;  // the listener type, as callers name it

    explicit EventManager(engine::Engine&) {}
    // The single hub, created on first use (it lives as long as the engine, i.e. the process).
    static EventManager& Instace();

    void AddEvent(EventKey eventType, const CallBack& callBack);
    void RemoveEvent(EventKey eventType, const CallBack& callBack);
    void EmitEvent(EventKey eventType, const Values& param);

    // Listener count of a key (tests and diagnostics); -1 when the key never had one. Entries of
    // objects that died without unsubscribing count until the key's next add, remove or emit.
    int ListenerCount(EventKey eventType) const;

  private:
    // Takes out the listeners whose engine object is gone.
    static void DropDead(std::vector<CallBack>& list);
    std::map<EventKey, std::vector<CallBack>> mEventPool;
};

}  // namespace game
