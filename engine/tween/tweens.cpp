#include "engine/tween/tweens.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

struct Tweens::Record {
    TweenId id;
    int dims = 1;  // 1 float, 2 Vec2, 3 Vec3 (unused components stay 0)
    Vec3 from{0}, to{0};
    // Time is summed in double and compared within Slack: a float running sum of 0.01 s frames
    // reaches 0.5 s one frame late, and every link of a chain would add its own late frame.
    double duration = 0;
    double delay = 0;  // seconds left before the first update
    double delaySlack = 0;
    double elapsed = 0;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool alive = true;
    bool started = false;    // OnStart has run (or was due and there was none)
    bool finishing = false;  // its last update runs: a Kill(complete) from there must not recurse
    int inCallback = 0;      // its callbacks are running (possibly nested)
    TweenTarget target;
    std::function<void()> onStart;
    UpdateFn onUpdate;
    std::function<void()> onComplete;
};

namespace {

// Process-wide so that an id is never reused, not even by a later engine's manager.
std::atomic<uint64_t> g_nextTweenId{1};

float SafeSeconds(float s, const char* what) {
    if (std::isfinite(s) && s >= 0) return s;
    Log::Warn("tween: {} {} is not a finite non-negative time; using 0", what, s);
    return 0;
}

// How far short of `seconds` a sum of frame times may fall and still count as reaching it:
// frame times arrive as floats, each off by up to half a float step (6e-8 of itself).
double Slack(double seconds) {
    return seconds * 1e-6;
}

// Keeps the callback depth right even if a callback throws.
struct CallbackScope {
    int& depth;
    int& inCallback;
    CallbackScope(int& d, int& c) : depth(d), inCallback(c) {
        ++depth;
        ++inCallback;
    }
    ~CallbackScope() {
        --depth;
        --inCallback;
    }
};

}  // namespace

Tweens::Tweens(Engine& engine) : engine_(engine) {
    systemId_ = engine_.AddSystem(Phase::PostUpdate, FrameSlot::kTweens, [this] { Advance(); });
}

Tweens::~Tweens() {
    engine_.RemoveSystem(systemId_);
}

Tweens* Tweens::Current() {
    Engine* e = Engine::Current();
    return e ? e->FindService<Tweens>() : nullptr;
}

Tweens* Tweens::ForCreation() {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("tween: no engine is running; tween not started");
        return nullptr;
    }
    return &e->Service<Tweens>();
}

Tween<float> Tweens::To(float from, float to, float duration) {
    Tweens* m = ForCreation();
    if (!m) return {};
    return Tween<float>(m->Add(1, Vec3(from, 0, 0), Vec3(to, 0, 0), duration));
}

Tween<Vec2> Tweens::To(Vec2 from, Vec2 to, float duration) {
    Tweens* m = ForCreation();
    if (!m) return {};
    return Tween<Vec2>(m->Add(2, Vec3(from, 0), Vec3(to, 0), duration));
}

Tween<Vec3> Tweens::To(Vec3 from, Vec3 to, float duration) {
    Tweens* m = ForCreation();
    if (!m) return {};
    return Tween<Vec3>(m->Add(3, from, to, duration));
}

Tween<float> Tweens::Delay(float seconds, std::function<void()> onComplete, TweenTarget target) {
    return To(0.0f, 1.0f, seconds).SetTarget(target).OnComplete(std::move(onComplete));
}

TweenId Tweens::Add(int dims, Vec3 from, Vec3 to, float duration) {
    auto r = std::make_unique<Record>();
    r->id = TweenId{g_nextTweenId.fetch_add(1)};
    r->dims = dims;
    r->from = from;
    r->to = to;
    r->duration = SafeSeconds(duration, "duration");
    TweenId id = r->id;
    records_.push_back(std::move(r));
    return id;
}

Tweens::Record* Tweens::Find(TweenId id) const {
    if (id.IsNull()) return nullptr;
    auto it = std::lower_bound(
        records_.begin(), records_.end(), id.value,
        [](const std::unique_ptr<Record>& r, uint64_t v) { return r->id.value < v; });
    if (it == records_.end() || (*it)->id != id || !(*it)->alive) return nullptr;
    return it->get();
}

void Tweens::SetEase(TweenId id, Ease ease) {
    if (Record* r = Find(id)) r->ease = ease;
}

void Tweens::SetDelay(TweenId id, float seconds) {
    Record* r = Find(id);
    if (!r) return;
    if (r->elapsed > 0) {
        Log::Warn("tween: SetDelay on a tween that already runs is ignored");
        return;
    }
    r->delay = SafeSeconds(seconds, "delay");
    r->delaySlack = Slack(r->delay);
}

void Tweens::SetTarget(TweenId id, TweenTarget target) {
    if (Record* r = Find(id)) r->target = target;
}

void Tweens::SetUnscaledTime(TweenId id, bool unscaled) {
    if (Record* r = Find(id)) r->unscaled = unscaled;
}

void Tweens::SetOnStart(TweenId id, std::function<void()> fn) {
    Record* r = Find(id);
    if (!r) return;
    if (r->inCallback) {
        Log::Warn("tween: OnStart cannot be replaced from inside the tween's own callback");
        return;
    }
    r->onStart = std::move(fn);
}

void Tweens::SetOnUpdate(TweenId id, UpdateFn fn) {
    Record* r = Find(id);
    if (!r) return;
    // Replacing a callback while it runs would destroy the closure under its own feet.
    if (r->inCallback) {
        Log::Warn("tween: OnUpdate cannot be replaced from inside the tween's own callback");
        return;
    }
    if (int(fn.index()) + 1 != r->dims) {
        Log::Error("tween: OnUpdate value type does not match the tween; ignored");
        return;
    }
    r->onUpdate = std::move(fn);
}

void Tweens::SetOnComplete(TweenId id, std::function<void()> fn) {
    Record* r = Find(id);
    if (!r) return;
    if (r->inCallback) {
        Log::Warn("tween: OnComplete cannot be replaced from inside the tween's own callback");
        return;
    }
    r->onComplete = std::move(fn);
}

bool Tweens::TargetAlive(const Record& r) const {
    return !r.target.IsObject() || engine_.registry().Lookup(r.target.objectId()) != nullptr;
}

// Runs OnStart the first time the tween is about to update; false when that ended the tween
// (a kill from inside it, or a destroyed target).
bool Tweens::Begin(Record& r) {
    if (r.started) return r.alive;
    r.started = true;  // before the call, so a Kill(complete) from inside it does not recurse
    if (r.onStart) {
        CallbackScope scope(callbackDepth_, r.inCallback);
        try {
            r.onStart();
        } catch (const std::exception& e) {
            Log::Error("tween: OnStart threw '{}'", e.what());
        }
    }
    return r.alive && TargetAlive(r);
}

void Tweens::CallUpdate(Record& r, const Vec3& v) {
    CallbackScope scope(callbackDepth_, r.inCallback);
    try {
        switch (r.onUpdate.index()) {
            case 0:
                if (auto& f = std::get<0>(r.onUpdate)) f(v.x);
                break;
            case 1:
                if (auto& f = std::get<1>(r.onUpdate)) f(Vec2(v));
                break;
            case 2:
                if (auto& f = std::get<2>(r.onUpdate)) f(v);
                break;
        }
    } catch (const std::exception& e) {
        Log::Error("tween: OnUpdate threw '{}'; tween ended", e.what());
        r.alive = false;
        anyDead_ = true;
    }
}

void Tweens::CallComplete(Record& r) {
    if (!r.onComplete) return;
    CallbackScope scope(callbackDepth_, r.inCallback);
    try {
        r.onComplete();
    } catch (const std::exception& e) {
        Log::Error("tween: OnComplete threw '{}'", e.what());
    }
}

// Last update with the exact end value, then the completion. The update may kill the tween or
// destroy its target: then nothing more runs.
void Tweens::Finish(Record& r) {
    if (r.finishing) return;
    r.finishing = true;
    CallUpdate(r, r.to);
    if (!r.alive) return;
    r.alive = false;
    anyDead_ = true;
    if (!TargetAlive(r)) return;
    CallComplete(r);
}

void Tweens::End(Record& r, bool complete) {
    if (!r.alive) return;
    if (complete && TargetAlive(r) && Begin(r)) {
        Finish(r);
        return;
    }
    if (!r.alive) return;  // OnStart killed it
    r.alive = false;
    anyDead_ = true;
}

void Tweens::Step(Record& r, float frameSeconds) {
    if (!TargetAlive(r)) {
        End(r, false);
        return;
    }
    double dt = frameSeconds;
    if (r.delay > 0) {
        r.delay -= dt;
        if (r.delay > r.delaySlack) return;
        // The part of this frame left after the delay runs the tween; a part within rounding
        // is none, as if the delay had ended exactly on this frame.
        dt = -r.delay > r.delaySlack ? -r.delay : 0.0;
        r.delay = 0;
    }
    // No time passed (time scale 0): nothing to report. A zero duration still completes.
    if (!(dt > 0) && r.duration > 0) return;
    if (!Begin(r)) {
        if (r.alive) End(r, false);  // its target went in OnStart
        return;
    }
    r.elapsed += dt;
    if (r.elapsed >= r.duration - Slack(r.duration)) {
        Finish(r);
        return;
    }
    float k = Evaluate(r.ease, float(r.elapsed / r.duration));
    CallUpdate(r, r.from + (r.to - r.from) * k);
}

void Tweens::Advance() {
    if (advancing_) return;  // a callback that runs a frame must not re-enter the pass
    advancing_ = true;
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Tweens appended by callbacks during this pass wait for the next frame.
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        Record* r = records_[i].get();
        if (r->alive) Step(*r, r->unscaled ? unscaled : scaled);
    }
    advancing_ = false;
    if (anyDead_ && callbackDepth_ == 0) {
        std::erase_if(records_, [](const std::unique_ptr<Record>& r) { return !r->alive; });
        anyDead_ = false;
    }
}

int Tweens::Kill(TweenTarget target, bool complete) {
    Tweens* m = Current();
    if (!m || target.IsNone()) return 0;
    int ended = 0;
    // Only tweens that exist now: a completion that starts the next step of a chain for the
    // same target keeps that new tween.
    const size_t n = m->records_.size();
    for (size_t i = 0; i < n; ++i) {
        Record* r = m->records_[i].get();
        if (!r->alive || !(r->target == target)) continue;
        ++ended;
        m->End(*r, complete);
    }
    return ended;
}

bool Tweens::Kill(TweenId id, bool complete) {
    Tweens* m = Current();
    Record* r = m ? m->Find(id) : nullptr;
    if (!r) return false;
    m->End(*r, complete);
    return true;
}

void Tweens::KillAll(bool complete) {
    Tweens* m = Current();
    if (!m) return;
    const size_t n = m->records_.size();
    for (size_t i = 0; i < n; ++i) m->End(*m->records_[i], complete);
}

bool Tweens::IsTweening(TweenTarget target) {
    Tweens* m = Current();
    if (!m || target.IsNone()) return false;
    for (auto& r : m->records_)
        if (r->alive && r->target == target && m->TargetAlive(*r)) return true;
    return false;
}

bool Tweens::IsPlaying(TweenId id) {
    Tweens* m = Current();
    Record* r = m ? m->Find(id) : nullptr;
    return r && m->TargetAlive(*r);
}

int Tweens::Count() {
    Tweens* m = Current();
    if (!m) return 0;
    int n = 0;
    for (auto& r : m->records_)
        if (r->alive && m->TargetAlive(*r)) ++n;
    return n;
}

}  // namespace engine
