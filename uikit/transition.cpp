/*
 * Plays a timeline of keys and tweens on the properties of a component and its children. Play
 * resets the state and starts a clock tween, whose updates feed Tick; Tick advances time_ and
 * calls ApplyAt, which hands each item already reached to ApplyItem. Values are computed from the
 * time alone, while nested transitions fire when the step from the previous time crosses theirs. A
 * run ends through Finish, from Tick, from Stop or from the clock's completion.
 */
#include "uikit/transition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "uikit/gcomponent.h"

namespace uikit {
namespace {

// The clock is one long linear tween whose value is the seconds since it started; a run that
// lasts longer simply starts a new clock.
constexpr float kClockSpan = 100000.0f;

glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * t;
}

}  // namespace

Transition::Transition(GComponent* owner, TransitionDesc desc)
    : owner_(owner), desc_(std::move(desc)) {
    // ApplyAt stops at the first item beyond the current time, so it needs this order. Being
    // stable, the sort keeps items of equal time in their given order, and the later one wins on a
    // shared property.
    std::stable_sort(
        desc_.items.begin(), desc_.items.end(),
        [](const TransitionItemDesc& a, const TransitionItemDesc& b) { return a.time < b.time; });
    for (auto& it : desc_.items) {
        float end = it.time;
        // A start of 0.5 with duration 1 and repeat 2 ends at 3.5. A negative repeat counts as 0.
        if (it.tween) end += it.duration * float(std::max(0, it.repeat) + 1);
        total_ = std::max(total_, end);
    }
    relativeBase_.resize(desc_.items.size(), Vec2(0));
}

Transition::~Transition() {
    // The clock's callbacks hold `this`, so the clock must not outlive it.
    if (!clock_.IsNull()) engine::Tweens::Kill(clock_);
}

void Transition::Play(int times, float delay, std::function<void()> onComplete) {
    if (!isRegistered()) return;  // disposed with its owner
    if (!clock_.IsNull()) engine::Tweens::Kill(clock_);
    clock_ = {};
    if (times == 0) times = 1;
    if (!(delay >= 0) || !std::isfinite(delay)) delay = 0;
    playing_ = true;
    // Runs still to come after the current one; -1 repeats without end.
    timesLeft_ = times < 0 ? -1 : times - 1;
    // The delay is negative time on the same timeline, so the time scale stretches it too.
    time_ = -delay;
    onComplete_ = std::move(onComplete);
    for (size_t i = 0; i < desc_.items.size(); ++i) {
        const auto& it = desc_.items[i];
        // Relative moves start from where the target stands now, so this has to come before any
        // key is applied.
        if (it.prop == TransitionProp::XY && it.relative)
            if (GObject* t = TargetOf(it)) relativeBase_[i] = t->xy();
    }
    // Keys at time 0 take effect at once, so nothing shows its old state for a frame.
    if (delay == 0) ApplyAt(0, -1);
    StartClock();
}

void Transition::StartClock() {
    clockLast_ = 0;
    auto tw = engine::Tweens::To(0.0f, kClockSpan, kClockSpan)
                  .SetEase(engine::Ease::Linear)
                  .SetTarget(this)
                  .OnUpdate([this](float v) {
                      // The clock reports total seconds. clockLast_ moves on even while Tick
                      // ignores the step for a pause, so resuming does not jump.
                      float dt = v - clockLast_;
                      clockLast_ = v;
                      Tick(dt);
                  })
                  .OnComplete([this] {
                      // A clock that ran its whole span starts again; one that was killed with
                      // completion jumps the timeline to its end.
                      if (!playing_) return;
                      if (clockLast_ >= kClockSpan * 0.999f && timesLeft_ != 0) {
                          StartClock();
                          return;
                      }
                      clock_ = {};
                      ApplyAt(total_, time_);
                      Finish(true);
                  });
    clock_ = tw.id();
}

void Transition::Tick(float dt) {
    if (!playing_ || paused_) return;
    float prev = time_;
    time_ += dt * timeScale_;
    if (time_ < 0) return;  // still in the delay
    // Below every key time, so keys at time 0 count as crossed on the first step after the delay.
    if (prev < 0) prev = -1;
    if (time_ < total_) {
        ApplyAt(time_, prev);
        return;
    }
    // The current run ended: every key at its end.
    ApplyAt(total_, prev);
    if (!playing_) return;
    long passed = 0;  // further whole runs that also ended in this step (a long frame)
    float over = 0;
    if (total_ > 0) {
        over = time_ - total_;
        // With total_ 2 and time_ 5.5, over is 3.5: one further whole run passed and 1.5 seconds
        // remain. Those passed runs are counted but not applied.
        passed = long(over / total_);
        over -= float(passed) * total_;
    }
    if (timesLeft_ == 0 || (timesLeft_ > 0 && passed >= timesLeft_)) {
        // The clock goes before Finish, whose callback may call Play and store a new one in
        // clock_.
        engine::TweenId c = clock_;
        clock_ = {};
        if (!c.IsNull()) engine::Tweens::Kill(c);
        Finish(true);
        return;
    }
    if (timesLeft_ > 0) timesLeft_ -= int(1 + passed);
    time_ = over;
    // The -1 lets nested transitions at time 0 fire again in the new run.
    ApplyAt(time_, -1);
}

void Transition::Stop(bool setToComplete, bool processCallback) {
    if (!playing_) return;
    // Nested transitions that the run had not reached yet are started by this jump.
    if (setToComplete) ApplyAt(total_, time_);
    engine::TweenId c = clock_;
    clock_ = {};
    if (!c.IsNull()) engine::Tweens::Kill(c);
    Finish(processCallback);
}

void Transition::Finish(bool runCallback) {
    playing_ = false;
    // Taken out and cleared before the call, so a callback that plays this transition again can
    // set a new one without losing it.
    auto cb = std::move(onComplete_);
    onComplete_ = nullptr;
    if (runCallback && cb) cb();
}

bool Transition::playing() const {
    return playing_ && engine::Tweens::IsPlaying(clock_);
}

void Transition::SetTimeScale(float s) {
    // Written as a negation so that NaN is refused too; the old scale then stays. A scale of 0
    // holds the timeline still.
    if (!(s >= 0) || !std::isfinite(s)) {
        engine::Log::Warn("ui: transition '{}' time scale {} is not a finite non-negative number",
                          desc_.name, s);
        return;
    }
    timeScale_ = s;
}

// An automatic transition starts over each time its owner enters the stage. Leaving it stops the
// run where it is, without the callback.
void Transition::OwnerStageChanged(bool onStage) {
    if (!desc_.autoPlay) return;
    if (onStage)
        Play(desc_.autoPlayTimes, desc_.autoPlayDelay);
    else
        Stop(false, false);
}

GObject* Transition::TargetOf(const TransitionItemDesc& item) const {
    if (!owner_) return nullptr;
    if (item.target.empty()) return owner_;
    // Looked up by name on each use, so a child that is missing just has its items skipped.
    return owner_->FindChild(item.target);
}

void Transition::ApplyAt(float t, float prevT) {
    for (size_t i = 0; i < desc_.items.size(); ++i) {
        if (!playing_) return;  // a nested callback stopped us
        const auto& it = desc_.items[i];
        // Items whose time has passed keep writing their end value on each step, so a property set
        // by other code during the run is overwritten.
        if (it.time > t) break;  // sorted by time
        ApplyItem(it, i, t, prevT);
    }
}

void Transition::ApplyItem(const TransitionItemDesc& it, size_t index, float t, float prevT) {
    GObject* target = TargetOf(it);
    if (!target) return;
    if (it.prop == TransitionProp::Transition) {
        // Fires once, when the run passes its time.
        if (prevT < it.time && t >= it.time) {
            if (auto* com = target->asCom())
                if (Transition* child = com->FindTransition(it.transitionName))
                    if (child != this) child->Play(it.transitionTimes, 0);
        }
        return;
    }
    glm::vec4 v = it.to;
    if (it.tween && it.duration > 0) {
        int runs = std::max(0, it.repeat) + 1;
        float local = std::min(t - it.time, it.duration * float(runs));
        // Take duration 2, repeat 1 and 2.5 seconds into the item: run is 1 and u is 0.25, or 0.75
        // with yoyo. At the full 4 seconds the cap keeps run at 1, so u is 1 instead of falling
        // back to the start of a third run; with yoyo the item then rests on `from`.
        int run = std::min(int(local / it.duration), runs - 1);
        float u = (local - float(run) * it.duration) / it.duration;
        if (it.yoyo && (run % 2 == 1)) u = 1 - u;
        v = Lerp(it.from, it.to, engine::Evaluate(it.ease, u));
    }
    switch (it.prop) {
        case TransitionProp::XY: {
            Vec2 p(v.x, v.y);
            if (it.relative) p += relativeBase_[index];
            target->SetXY(p.x, p.y);
            break;
        }
        case TransitionProp::Size:
            target->SetSize(v.x, v.y);
            break;
        case TransitionProp::Scale:
            target->SetScale(v.x, v.y);
            break;
        case TransitionProp::Pivot:
            target->SetPivot(v.x, v.y, target->pivotAsAnchor());
            break;
        case TransitionProp::Alpha:
            target->SetAlpha(v.x);
            break;
        case TransitionProp::Rotation:
            target->SetRotation(v.x);
            break;
        case TransitionProp::Visible:
            target->SetVisible(v.x != 0);
            break;
        case TransitionProp::Color:
            target->SetColor(v);
            break;
        case TransitionProp::Transition:
            break;
    }
}

}  // namespace uikit
