/*
 * Covers a component's owner lookup, copying and enable switch, plus a script's dispatch of
 * messages by name. Owner access goes through a handle and yields null when there is no owner.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/script.h"

namespace engine {

// Leaves the lifecycle flags at their defaults, so a clone begins neither awake nor live.
Component::Component(const Component& o)
    : Object(o), gameObject_(o.gameObject_), enabled_(o.enabled_) {}

Component::~Component() = default;

GameObject* Component::gameObject() const {
    return gameObject_.Get();
}

Transform* Component::transform() const {
    GameObject* g = gameObject();
    return g ? g->transform() : nullptr;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Engine::Wake reads enabled_, so the flag must be stored first.
    if (Engine* e = Engine::Current()) e->SetEnabled(this, on);
}

bool Component::IsDestroying() const {
    if (destroyQueued_ || destroyingNow_) return true;
    GameObject* g = gameObject();
    return !g || g->IsDestroying();
}

bool Script::ReceiveMessage(const std::string& method, const std::string& arg) {
    auto it = messages_.value.find(method);
    if (it == messages_.value.end()) return false;
    auto handler = it->second;  // the handler may replace itself
    handler(arg);
    return true;
}

}  // namespace engine
