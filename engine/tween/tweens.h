#pragma once
// The tween manager: a per-engine service advanced once per frame (Phase::PostUpdate,
// FrameSlot::kTweens).
//
//   Tweens::To(0.f, 1.f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.3f).SetTarget(obj)
//       .OnStart([] { ... }).OnUpdate([](float v) { ... }).OnComplete([] { ... });
//   Tweens::Delay(0.5f, [] { ... }, this);   // a timer: a dummy 0 -> 1 with a completion
//   Tweens::Kill(obj);                       // every tween of obj, without completing
//
// Semantics:
// - Tweens advance in creation order; one created during the tween pass (from a callback)
//   starts advancing on the next frame. A tween created earlier in the frame (Update) advances
//   in the same frame's pass.
// - Default ease OutQuad. Scaled time (deltaTime) unless SetUnscaledTime(): time scale 0
//   freezes scaled tweens, delays included.
// - Each advance calls OnUpdate with the eased value; the last one passes exactly the end
//   value, then OnComplete runs. A zero duration completes on its first advance after the delay.
// - A delay or duration ends on the first frame whose summed frame time reaches it, within the
//   rounding of float frame times: at 100 fps a 0.5 s timer fires on frame 50, and each link of
//   a chain started from a completion adds no frame of its own.
// - OnStart runs once, right before the first OnUpdate: in the advance that first moves the
//   tween past its delay (so not while time scale 0 holds it). A tween killed, or whose target
//   is destroyed, before that never runs it; Kill(complete=true) of a waiting tween runs it
//   before the jump to the end value. Killing the tween from inside OnStart stops it there.
// - A tween of an engine object ends without any callback once that object is destroyed.
// - Kill by target or id never runs OnUpdate or OnComplete again, unless complete=true, which
//   jumps to the end value and then runs OnComplete (tweens of destroyed targets just end).
// - Starting, killing and destroying targets inside any callback is safe: records are only
//   freed at the end of the tween pass.
// - A Tween<T> is a small id; every call on a tween that has ended does nothing.
// Main thread only. The static functions act on the running engine's manager; without an
// engine they log and do nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_target.h"

namespace engine {

// Unique in the process (never reused, not even by a later engine); 0 is null.
struct TweenId {
    uint64_t value = 0;
    bool IsNull() const { return value == 0; }
    bool operator==(const TweenId&) const = default;
};

template <class T>
class Tween;

class Tweens final : public Service {
  public:
    explicit Tweens(Engine& engine);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Creation on the running engine's manager (created on first use).
    static Tween<float> To(float from, float to, float duration);
    static Tween<Vec2> To(Vec2 from, Vec2 to, float duration);
    static Tween<Vec3> To(Vec3 from, Vec3 to, float duration);
    // A timer: a dummy 0 -> 1 over `seconds` that runs `onComplete` at the end.
    static Tween<float> Delay(float seconds, std::function<void()> onComplete,
                              TweenTarget target = {});

    // Ends every tween of `target` (delayed ones too); returns how many it ended. A null
    // target matches nothing.
    static int Kill(TweenTarget target, bool complete = false);
    static bool Kill(TweenId id, bool complete = false);
    static void KillAll(bool complete = false);
    // True while a tween of `target` runs or waits for its delay.
    static bool IsTweening(TweenTarget target);
    static bool IsPlaying(TweenId id);
    // Live tweens of the running engine (delayed ones included).
    static int Count();

    // The manager of the running engine, or null (none created yet, or no engine).
    static Tweens* Current();

    // Setters used by Tween<T>; each does nothing on a tween that has ended.
    using UpdateFn = std::variant<std::function<void(float)>, std::function<void(Vec2)>,
                                  std::function<void(Vec3)>>;
    void SetEase(TweenId id, Ease ease);
    void SetDelay(TweenId id, float seconds);
    void SetTarget(TweenId id, TweenTarget target);
    void SetUnscaledTime(TweenId id, bool unscaled);
    void SetOnStart(TweenId id, std::function<void()> fn);
    void SetOnUpdate(TweenId id, UpdateFn fn);
    void SetOnComplete(TweenId id, std::function<void()> fn);

  private:
    struct Record;
    static Tweens* ForCreation();
    TweenId Add(int dims, Vec3 from, Vec3 to, float duration);
    Record* Find(TweenId id) const;
    void Advance();
    void Step(Record& r, float dt);
    void Finish(Record& r);
    void End(Record& r, bool complete);
    bool TargetAlive(const Record& r) const;
    bool Begin(Record& r);
    void CallUpdate(Record& r, const Vec3& value);
    void CallComplete(Record& r);

    Engine& engine_;
    int systemId_ = 0;
    // Creation order, which is also id order (ids only grow). Records are heap cells so a
    // callback's record stays put while new tweens are appended; freed only at the end of a
    // pass when no callback runs.
    std::vector<std::unique_ptr<Record>> records_;
    int callbackDepth_ = 0;
    bool advancing_ = false;
    bool anyDead_ = false;
};

// A started tween, as a small value. Setters return the tween so calls chain.
template <class T>
class Tween {
  public:
    Tween() = default;
    explicit Tween(TweenId id) : id_(id) {}

    Tween SetEase(Ease ease) {
        if (auto* m = Live()) m->SetEase(id_, ease);
        return *this;
    }
    // Seconds before the first update (scaled or unscaled like the tween); only before it starts.
    Tween SetDelay(float seconds) {
        if (auto* m = Live()) m->SetDelay(id_, seconds);
        return *this;
    }
    Tween SetTarget(TweenTarget target) {
        if (auto* m = Live()) m->SetTarget(id_, target);
        return *this;
    }
    Tween SetUnscaledTime(bool unscaled = true) {
        if (auto* m = Live()) m->SetUnscaledTime(id_, unscaled);
        return *this;
    }
    // Runs once when the delay has passed, before the first OnUpdate.
    Tween OnStart(std::function<void()> fn) {
        if (auto* m = Live()) m->SetOnStart(id_, std::move(fn));
        return *this;
    }
    Tween OnUpdate(std::function<void(T)> fn) {
        if (auto* m = Live()) m->SetOnUpdate(id_, Tweens::UpdateFn(std::move(fn)));
        return *this;
    }
    Tween OnComplete(std::function<void()> fn) {
        if (auto* m = Live()) m->SetOnComplete(id_, std::move(fn));
        return *this;
    }

    bool IsPlaying() const { return Tweens::IsPlaying(id_); }
    bool Kill(bool complete = false) const { return Tweens::Kill(id_, complete); }
    TweenId id() const { return id_; }
    operator TweenId() const { return id_; }

  private:
    // Ids are unique in the process, so an id that outlived its engine finds nothing in a
    // later engine's manager.
    Tweens* Live() const { return id_.IsNull() ? nullptr : Tweens::Current(); }
    TweenId id_{};
};

}  // namespace engine
