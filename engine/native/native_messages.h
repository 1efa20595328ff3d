#pragma once
// Messages from the native side to the game: an object name, a method name and a text.
// Post may be called from any thread (a Java callback, a worker); the messages wait in one
// queue and are delivered on the main thread early in the next frame (Phase::Input, after
// input and UI touches), in order, through GameObject::SendMessage to the scripts of the
// first active scene object of that name that answer the method (Script::OnMessage).
// A message for a missing object, or one no script answers, gives one log line and is dropped.
#include <deque>
#include <mutex>
#include <string>

#include "engine/core/engine.h"

namespace engine {

struct NativeMessage {
    std::string object, method, text;
};

class NativeMessages {
  public:
    static NativeMessages& Instance();

    static void Post(std::string object, std::string method, std::string text = {});
    // Delivers the messages queued before the call (ones posted meanwhile wait for the next
    // call); returns how many reached a script. Main thread only, with a running engine.
    static int Deliver();

    size_t pending();
    void Clear();

  private:
    NativeMessages() = default;
    std::mutex mu_;
    std::deque<NativeMessage> queue_;
};

// Runs NativeMessages::Deliver once per frame for the engine that owns it.
class NativeMessageDelivery : public Service {
  public:
    explicit NativeMessageDelivery(Engine& e);
    ~NativeMessageDelivery() override;
    NativeMessageDelivery(const NativeMessageDelivery&) = delete;
    NativeMessageDelivery& operator=(const NativeMessageDelivery&) = delete;

  private:
    Engine& engine_;
    int systemId_ = 0;
};

}  // namespace engine
