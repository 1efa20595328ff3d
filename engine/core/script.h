#pragma once
// Game scripts: components with per-frame hooks and physics callbacks. The callback argument
// types belong to the physics layer and are only declared here.
#include <functional>
#include <map>
#include <string>

#include "engine/core/component.h"

namespace engine {

struct Collision;
class Collider;

class Script : public Component {
  public:
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Messages by method name (native-to-game calls, SendMessage): a script lists the names it
    // answers, usually in Awake (handlers capture `this`, so clones do not inherit them).
    using MessageHandler = std::function<void(const std::string& arg)>;
    void OnMessage(const std::string& method, MessageHandler handler) {
        messages_.value[method] = std::move(handler);
    }
    // Returns true when this script answers `method`.
    bool ReceiveMessage(const std::string& method, const std::string& arg);

  private:
    Fresh<std::map<std::string, MessageHandler>> messages_;
};

}  // namespace engine
