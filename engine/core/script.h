#pragma once
// Game scripts: components with per-frame hooks and physics callbacks. The callback argument
// types belong to the physics layer and are only declared here.
#include <cstdint>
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

    // Contact callbacks. The base versions do nothing but note that this script leaves that
    // callback unanswered; once a script has shown it answers none of a kind, the physics layer
    // stops tracking its pairs of that kind (a pile of balls with a marker script costs no
    // callbacks). So an override never calls the base version.
    virtual void OnCollisionEnter(const Collision&) { unanswered_ |= kCollisionEnter; }
    virtual void OnCollisionStay(const Collision&) { unanswered_ |= kCollisionStay; }
    virtual void OnCollisionExit(const Collision&) { unanswered_ |= kCollisionExit; }
    virtual void OnTriggerEnter(Collider&) { unanswered_ |= kTriggerEnter; }
    virtual void OnTriggerStay(Collider&) { unanswered_ |= kTriggerStay; }
    virtual void OnTriggerExit(Collider&) { unanswered_ |= kTriggerExit; }
    // False once each of the kind's three callbacks has been seen to be the base version.
    bool AnswersContacts(bool trigger) const {
        const uint8_t all = trigger ? kTriggerEnter | kTriggerStay | kTriggerExit
                                    : kCollisionEnter | kCollisionStay | kCollisionExit;
        return (unanswered_ & all) != all;
    }

    // Messages by method name (native-to-game calls, SendMessage): a script lists the names it
    // answers, usually in Awake (handlers capture `this`, so clones do not inherit them).
    using MessageHandler = std::function<void(const std::string& arg)>;
    void OnMessage(const std::string& method, MessageHandler handler) {
        messages_.value[method] = std::move(handler);
    }
    // Returns true when this script answers `method`.
    bool ReceiveMessage(const std::string& method, const std::string& arg);

  private:
    enum : uint8_t {
        kCollisionEnter = 1,
        kCollisionStay = 2,
        kCollisionExit = 4,
        kTriggerEnter = 8,
        kTriggerStay = 16,
        kTriggerExit = 32,
    };
    // Copied by Instantiate: what a script's class answers is the same for its clones.
    uint8_t unanswered_ = 0;
    Fresh<std::map<std::string, MessageHandler>> messages_;
};

}  // namespace engine
