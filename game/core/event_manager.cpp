/*
 * Keeps a list of listeners per event key and calls them on emit. Adding, removing and emitting
 * first purge listeners whose object is gone, and equality of callbacks decides what counts as a
 * duplicate or a match.
 */
#include "game/core/event_manager.h"

#include <algorithm>

#include "engine/core/log.h"

namespace game {

EventManager& EventManager::Instace() {
    return engine::Engine::Get().Service<EventManager>();
}

void EventManager::DropDead(std::vector<CallBack>& list) {
    std::erase_if(list, [](const CallBack& cb) { return !cb.Alive(); });
}

void EventManager::AddEvent(EventKey eventType, const CallBack& callBack) {
    auto it = mEventPool.find(eventType);
    if (it == mEventPool.end()) {
        mEventPool[eventType] = {callBack};
        return;
    }
    auto& list = it->second;
    DropDead(list);
    if (std::find(list.begin(), list.end(), callBack) != list.end()) {
        engine::Log::Info("已添加该事件监听:{}", callBack.ToString());
        return;
    }
    list.push_back(callBack);
}

void EventManager::RemoveEvent(EventKey eventType, const CallBack& callBack) {
    auto it = mEventPool.find(eventType);
    if (it == mEventPool.end()) {
        engine::Log::Info("没有添加该事件监听:{}", EventKeyName(eventType));
        return;
    }
    auto& list = it->second;
    DropDead(list);
    auto found = std::find(list.begin(), list.end(), callBack);
    // The key stays even with an empty list, so ListenerCount then gives 0, not -1, and an emit
    // passes silently.
    if (found != list.end()) list.erase(found);
}

void EventManager::EmitEvent(EventKey eventType, const Values& param) {
    auto it = mEventPool.find(eventType);
    if (it == mEventPool.end()) {
        engine::Log::Info("没有添加该事件:{}", EventKeyName(eventType));
        return;
    }
    DropDead(it->second);
    // A copy is needed because a listener that subscribes to this key can reallocate the live
    // list.
    const std::vector<CallBack> snapshot = it->second;
    for (const CallBack& cb : snapshot) {
        // Re-find the key each time: a listener may have changed the pool.
        auto now = mEventPool.find(eventType);
        if (now == mEventPool.end()) break;
        const auto& live = now->second;
        // Skips listeners removed by an earlier one in this emission; one removed and added again
        // is still called.
        if (std::find(live.begin(), live.end(), cb) == live.end()) continue;
        cb(param);
    }
}

int EventManager::ListenerCount(EventKey eventType) const {
    auto it = mEventPool.find(eventType);
    return it == mEventPool.end() ? -1 : int(it->second.size());
}

}  // namespace game
