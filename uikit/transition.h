#pragma once
// Transition: a named timeline of property keys on a component's children (or on the
// component itself): position, size, scale, pivot, alpha, rotation, visibility, colour, and
// the playing of a child's own transition. A key either sets its value at its time or tweens
// from one value to another over a duration with an ease.
//
// Playback is driven by the engine's tween manager: one clock tween targeted at this
// transition (so Tweens::IsTweening(transition) is true while it plays, and Tweens::Kill on it
// stops it; Kill with complete jumps to the end and runs the callback). It runs in the engine's
// scaled time times the transition's own timeScale.
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "uikit/geometry.h"
#include "uikit/registered_object.h"

namespace uikit {

class GComponent;
class GObject;

enum class TransitionProp { XY, Size, Scale, Pivot, Alpha, Rotation, Visible, Color, Transition };

struct TransitionItemDesc {
    float time = 0;      // seconds from the start of a cycle
    std::string target;  // a child by name; empty: the owning component itself
    TransitionProp prop = TransitionProp::XY;
    // A tween key moves `from` to `to` over `duration`; an instant key sets `to` at `time`.
    bool tween = false;
    float duration = 0;
    engine::Ease ease = engine::kDefaultEase;
    // XY / Size / Scale / Pivot: x, y. Alpha / Rotation: x. Visible: x != 0. Color: rgba.
    glm::vec4 from{0}, to{0};
    // XY only: values are offsets from where the target stands when the transition starts.
    bool relative = false;
    // Tween keys: extra runs after the first; yoyo runs every other one backwards.
    int repeat = 0;
    bool yoyo = false;
    // Transition keys: the child's transition to play, and how many times (-1 endless).
    std::string transitionName;
    int transitionTimes = 1;
};

struct TransitionDesc {
    std::string name;
    std::vector<TransitionItemDesc> items;
    // Plays when the owner comes onto the stage, and stops when it leaves.
    bool autoPlay = false;
    int autoPlayTimes = 1;
    float autoPlayDelay = 0;
};

class Transition : public RegisteredObject {
  public:
    Transition(GComponent* owner, TransitionDesc desc);
    ~Transition() override;

    const std::string& name() const { return desc_.name; }
    // The component that owns this transition; valid while the transition lives.
    GComponent* owner() const { return owner_; }
    const TransitionDesc& desc() const { return desc_; }
    // Length of one run, in seconds.
    float totalDuration() const { return total_; }

    // Plays from the start, `times` runs (-1: endless) after `delay` seconds; `onComplete`
    // runs after the last run. Playing again while it plays restarts it (the earlier callback
    // is dropped).
    void Play(std::function<void()> onComplete = {}) { Play(1, 0, std::move(onComplete)); }
    void Play(int times, float delay, std::function<void()> onComplete = {});
    // Stops where it stands. `setToComplete` first puts every key at its end value;
    // `processCallback` runs the completion callback.
    void Stop(bool setToComplete = false, bool processCallback = false);
    bool playing() const;

    // Multiplies the speed of playback (0 freezes it); negative is logged and ignored.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s);
    bool paused() const { return paused_; }
    void SetPaused(bool p) { paused_ = p; }

    // Called by the owner when it enters or leaves the stage (auto-play).
    void OwnerStageChanged(bool onStage);

  private:
    void StartClock();
    void Tick(float dt);
    void ApplyAt(float t, float prevT);
    void ApplyItem(const TransitionItemDesc& item, size_t index, float t, float prevT);
    GObject* TargetOf(const TransitionItemDesc& item) const;
    void Finish(bool runCallback);

    GComponent* owner_;
    TransitionDesc desc_;
    float total_ = 0;
    float timeScale_ = 1;
    bool paused_ = false;
    bool playing_ = false;
    int timesLeft_ = 0;  // runs left after the current one; -1 endless
    float time_ = 0;     // seconds into the current run; negative during the delay
    float clockLast_ = 0;
    std::vector<Vec2> relativeBase_;  // per item, for relative XY keys
    engine::TweenId clock_;
    std::function<void()> onComplete_;
};

}  // namespace uikit
