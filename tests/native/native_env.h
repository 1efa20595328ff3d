#pragma once
// Shared by the native suites: a script that records the messages it answers, with the
// thread each one arrived on.
#include <string>
#include <thread>
#include <vector>

#include "engine/core/core.h"

namespace test {

class MessageLog : public engine::Script {
  public:
    ENGINE_COMPONENT(MessageLog)
    struct Got {
        std::string method, text;
        std::thread::id thread;
    };
    std::vector<Got> got;
    void Awake() override {
        for (const char* m : {"RewardSucCallBack", "AndroidCallBack"})
            OnMessage(m, [this, m](const std::string& text) {
                got.push_back({m, text, std::this_thread::get_id()});
            });
    }
};

}  // namespace test
