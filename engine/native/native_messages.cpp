/*
 * Queues messages from native code and hands them to game objects once per frame. Post may run on
 * any thread and only appends under the mutex; Deliver, run by the system that
 * NativeMessageDelivery registers, takes the whole queue and sends each message to the named
 * object in posting order.
 */
#include "engine/native/native_messages.h"

#include "engine/core/log.h"

namespace engine {

NativeMessages& NativeMessages::Instance() {
    static NativeMessages queue;
    return queue;
}

void NativeMessages::Post(std::string object, std::string method, std::string text) {
    NativeMessages& q = Instance();
    std::lock_guard lock(q.mu_);
    q.queue_.push_back({std::move(object), std::move(method), std::move(text)});
}

int NativeMessages::Deliver() {
    // With no engine the messages stay queued for a later call.
    if (!Engine::Current()) return 0;
    NativeMessages& q = Instance();
    std::unique_lock lock(q.mu_);
    // Most frames have nothing: return before making a batch (an empty deque still allocates).
    if (q.queue_.empty()) return 0;
    std::deque<NativeMessage> batch;
    // Taking the batch and unlocking lets scripts call Post while handling a message; what they
    // post waits for the next Deliver.
    batch.swap(q.queue_);
    lock.unlock();
    int delivered = 0;
    for (const NativeMessage& m : batch) {
        GameObject* target = GameObject::Find(m.object);
        if (!target) {
            Log::Warn("native: message {} for missing object '{}' dropped", m.method, m.object);
        } else if (!target->SendMessage(m.method, m.text)) {
            Log::Warn("native: no script on '{}' answers {}; message dropped", m.object, m.method);
        } else {
            // Counts only messages that a script answered; dropped ones are logged and not
            // retried.
            ++delivered;
        }
    }
    return delivered;
}

size_t NativeMessages::pending() {
    std::lock_guard lock(mu_);
    return queue_.size();
}

void NativeMessages::Clear() {
    std::lock_guard lock(mu_);
    queue_.clear();
}

NativeMessageDelivery::NativeMessageDelivery(Engine& e) : engine_(e) {
    // After input and the UI touches: a message may react to this frame's touches.
    systemId_ =
        e.AddSystem(Phase::Input, FrameSlot::kNativeMessages, [] { NativeMessages::Deliver(); });
}

NativeMessageDelivery::~NativeMessageDelivery() {
    // Ties the system's life to this service, so delivery stops when it is destroyed.
    engine_.RemoveSystem(systemId_);
}

}  // namespace engine
