#pragma once
// Plays the states of an AnimatorController on the transforms below its object.
//
// - Play(state) and CrossFade(state, t) always start the state at normalized time 0; the
//   state then runs until the next request: normalizedTime keeps growing past 1 for looping
//   and non-looping states alike (a non-looping state holds its last pose).
// - CrossFade blends from the pose the bones show at the call to the new state over t
//   seconds; the new state is current at once.
// - Stepped by the animator pass (Phase::PostUpdate, FrameSlot::kAnimators) in scaled time times
//   `speed` times the state's speed. The first pass after a request shows the state at time
//   0 without advancing it, so a state asked for during Update is seen from its first pose.
// - Events fire once per pass of the state through their normalized time (once per loop),
//   in time order; an event may Play another state or destroy the object safely.
//
// Runtime state is not copied by Instantiate: a copy starts in the default state.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;  // empty when nothing plays
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass at speed 1
    float speed = 1;
    bool loop = false;
    // True for the state's name, also written with the layer prefix "Base Layer.".
    bool IsName(std::string_view n) const;
};

class Animator : public Component {
  public:
    ENGINE_COMPONENT(Animator)

    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    // Unknown states (or layers other than 0) log one line and change nothing.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void CrossFade(std::string_view state, float transitionSeconds, int layer = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    bool HasState(std::string_view state) const;

    // An event in code; it lives with this component (copies do not inherit it).
    void AddEvent(std::string_view state, float normalizedTime, std::function<void()> fn);
    // Looks the bone paths up again (after the hierarchy below changed).
    void Rebind();
    // Advances by `dt` seconds and applies the pose; the animator pass calls this.
    void Update(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct PoseSample {
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
    };
    struct CodeEvent {
        std::string state;
        float normalizedTime;
        std::function<void()> fn;
    };
    struct Runtime {
        const AnimatorController* bound = nullptr;  // the controller the state refers to
        int state = -1;
        double time = 0;
        double prevNormalized = -1;  // before the first pass of the state
        bool fresh = false;
        uint64_t generation = 0;  // bumps on every request, to stop events of a left state
        bool blending = false;
        float blendDuration = 0, blendElapsed = 0;
        std::vector<PoseSample> from;                       // per curve of the new state's clip
        std::vector<std::vector<Handle<Transform>>> bones;  // per state, per curve
        std::vector<bool> boneBound;
        std::set<std::string> warned;
    };

    bool CheckController() const;
    int Resolve(std::string_view state, int layer, const char* what);
    void Enter(int state, float normalizedTime) const;
    const std::vector<Handle<Transform>>& Bones(int state);
    void ApplyPose();
    void FireEvents(double prev, double now);
    void WarnOnce(const std::string& key, const std::string& line);

    // Mutable: a query right after `controller` was assigned already sees its default state.
    mutable Fresh<Runtime> rt_;
    Fresh<std::vector<CodeEvent>> codeEvents_;
};

}  // namespace engine
