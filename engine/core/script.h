#pragma once
// Game scripts: components with per-frame hooks and physics callbacks. The callback argument
// types belong to the physics layer and are only declared here.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/frame_order.h"

namespace engine {

struct Collision;
class Collider;

class Script : public Component {
  public:
    // Per-frame hooks. Like the contact callbacks below, the base versions only note that they
    // were left unanswered, and the engine stops calling a hook its script does not answer.
    virtual void Update() { unanswered_ |= kUpdate; }
    virtual void FixedUpdate() { unanswered_ |= kFixedUpdate; }
    virtual void LateUpdate() { unanswered_ |= kLateUpdate; }
    // False once the hook's base version has run: the script's class does not override it.
    bool AnswersHook(ScriptHook h) const { return !(unanswered_ & (kFixedUpdate << int(h))); }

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
    // False once that callback (0 Enter, 1 Stay, 2 Exit) has been seen to be the base version.
    bool AnswersContact(bool trigger, int callback) const {
        return !(unanswered_ & (kCollisionEnter << (callback + (trigger ? 3 : 0))));
    }
    // False once each of the kind's three callbacks has been seen to be the base version.
    bool AnswersContacts(bool trigger) const {
        const uint16_t all = trigger ? kTriggerEnter | kTriggerStay | kTriggerExit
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
    enum : uint16_t {
        kCollisionEnter = 1,
        kCollisionStay = 2,
        kCollisionExit = 4,
        kTriggerEnter = 8,
        kTriggerStay = 16,
        kTriggerExit = 32,
        kFixedUpdate = 64,  // then kUpdate, kLateUpdate: in ScriptHook order
        kUpdate = 128,
        kLateUpdate = 256,
    };
    // Copied by Instantiate: what a script's class answers is the same for its clones.
    uint16_t unanswered_ = 0;
    Fresh<std::map<std::string, MessageHandler>> messages_;
};

}  // namespace engine
