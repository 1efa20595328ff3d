#pragma once
// A script that records its lifecycle calls as "name.Hook" into a shared log.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace test {

inline std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

class Probe : public engine::Script {
  public:
    ENGINE_COMPONENT(Probe)
    std::string label = "p";
    std::function<void(Probe&, const std::string&)> onHook;  // reaction inside a hook

    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override { Hook("Start"); }
    void Update() override { Hook("Update"); }
    void FixedUpdate() override { Hook("FixedUpdate"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }

  private:
    void Hook(const std::string& h) {
        CallLog().push_back(label + "." + h);
        if (onHook) onHook(*this, h);
    }
};

// Keeps only entries that are not per-frame hooks, for sequences that span frames.
inline std::vector<std::string> LifecycleOnly() {
    std::vector<std::string> out;
    for (auto& s : CallLog())
        if (s.find(".Update") == std::string::npos && s.find(".FixedUpdate") == std::string::npos &&
            s.find(".LateUpdate") == std::string::npos)
            out.push_back(s);
    return out;
}

}  // namespace test
