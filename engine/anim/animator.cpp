/*
 * Runs one state of a controller at a time and writes its clip's pose to the transforms below the
 * object. Play and CrossFade resolve a name and go through Enter, which resets the clock; Update
 * then advances the time, applies the pose and fires the events passed since the last update.
 * Entry points that depend on the current state call CheckController first, so a newly assigned
 * controller is noticed and its default state entered. Bone lookups are cached per state, in the
 * order of the clip's curves, until Rebind or a controller change.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {
constexpr int kMaxLoopsPerPass = 64;  // a tiny clip under a huge step must not stall a frame

// Returns a reference, so the fallback is static and outlives the call.
const std::string& ObjectName(const Component& c) {
    static const std::string none = "?";
    return c.gameObject() ? c.gameObject()->name() : none;
}
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view n) const {
    if (name.empty()) return false;
    constexpr std::string_view prefix = "Base Layer.";
    if (n.starts_with(prefix)) n.remove_prefix(prefix.size());
    return n == name;
}

// insert() reports true only for a new key, so each key is logged once per animator. A controller
// change does not clear the set.
void Animator::WarnOnce(const std::string& key, const std::string& line) {
    if (rt_.value.warned.insert(key).second) Log::Info("{}", line);
}

// A controller swapped under a running animator starts over in its default state.
bool Animator::CheckController() const {
    Runtime& rt = rt_.value;
    // Compares addresses only: states edited inside the same controller do not restart anything,
    // and this quick exit is the usual path.
    if (rt.bound == controller.get()) return controller != nullptr;
    rt.bound = controller.get();
    rt.state = -1;
    rt.blending = false;
    rt.from.clear();
    rt.bones.assign(controller ? controller->states.size() : 0, {});
    rt.boneBound.assign(rt.bones.size(), false);
    if (!controller) return false;
    Enter(controller->defaultState, 0);
    return true;
}

int Animator::Resolve(std::string_view state, int layer, const char* what) {
    if (layer != 0 && layer != -1) {
        Log::Info("animator: '{}' has only layer 0 ({} on layer {} ignored)", ObjectName(*this),
                  what, layer);
        return -1;
    }
    // Must run before the state is entered. Otherwise the next Update would see the new controller
    // as unbound and replace the requested state with the default one.
    if (!CheckController()) {
        Log::Info("animator: '{}' has no controller ({} '{}' ignored)", ObjectName(*this), what,
                  state);
        return -1;
    }
    int idx = controller->FindState(state);
    if (idx < 0)
        Log::Info("animator: '{}' has no state '{}' ({} ignored)", ObjectName(*this), state, what);
    return idx;
}

// Needs a valid index into the controller's states. It is const because CheckController calls it
// from const queries; the runtime data it changes is mutable.
void Animator::Enter(int state, float normalizedTime) const {
    Runtime& rt = rt_.value;
    const AnimatorState& s = controller->states[size_t(state)];
    rt.state = state;
    // A negative or non-finite start becomes 0. Starting at 0.5 in a state of 2 s sets the time to
    // 1.0 s, and an event exactly at 0.5 does not fire on that first pass, because FireEvents
    // takes only events after prevNormalized.
    float nt = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
    rt.time = double(nt) * s.length();
    rt.prevNormalized = nt > 0 ? nt : -1.0;  // events at 0 fire on the first pass
    rt.fresh = true;
    rt.blending = false;
    rt.from.clear();
    // FireEvents compares this number after each event to notice that a callback asked for a
    // state, even if it is the same state again.
    ++rt.generation;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int idx = Resolve(state, layer, "Play");
    if (idx >= 0) Enter(idx, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float transitionSeconds, int layer) {
    int idx = Resolve(state, layer, "CrossFade");
    if (idx < 0) return;
    Enter(idx, 0);
    // Written as a negated test so that NaN is caught too. Zero, negative and non-finite times all
    // leave a plain switch, as Enter has already turned blending off.
    if (!(transitionSeconds > 0) || !std::isfinite(transitionSeconds)) return;
    // Blend from what the bones show right now, whatever produced it.
    Runtime& rt = rt_.value;
    // Enter has not touched the transforms, so they still hold the old pose. The samples follow
    // the new clip's curves, since ApplyPose looks them up by curve index.
    const auto& bones = Bones(idx);
    rt.from.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
        if (Transform* t = bones[i].Get())
            rt.from[i] = {t->localPosition(), t->localRotation(), t->localScale()};
    rt.blending = true;
    rt.blendDuration = transitionSeconds;
    rt.blendElapsed = 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const Runtime& rt = rt_.value;
    AnimatorStateInfo info;
    // Accepts layer 0 only, whereas Resolve also takes -1. The check may itself enter the default
    // state of a controller assigned just before.
    if (layer != 0 || !CheckController() || rt.state < 0) return info;
    const AnimatorState& s = controller->states[size_t(rt.state)];
    info.name = s.name;
    info.length = s.length();
    info.normalizedTime = float(rt.time / s.length());
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer == 0 && rt_.value.blending;
}

bool Animator::HasState(std::string_view state) const {
    return controller && controller->FindState(state) >= 0;
}

// The state name is not checked here but compared when events fire, so an event can be added
// before the controller is set. Times outside 0..1 are clamped.
void Animator::AddEvent(std::string_view state, float normalizedTime, std::function<void()> fn) {
    if (!fn || !std::isfinite(normalizedTime)) return;
    codeEvents_.value.push_back(
        {std::string(state), std::clamp(normalizedTime, 0.0f, 1.0f), std::move(fn)});
}

// Only clears the flags; the paths are searched again when Bones is next called for a state.
void Animator::Rebind() {
    Runtime& rt = rt_.value;
    std::fill(rt.boneBound.begin(), rt.boneBound.end(), false);
}

const std::vector<Handle<Transform>>& Animator::Bones(int state) {
    Runtime& rt = rt_.value;
    if (rt.bones.size() < controller->states.size()) {  // states added to the asset in code
        rt.bones.resize(controller->states.size());
        rt.boneBound.resize(controller->states.size(), false);
    }
    auto& bones = rt.bones[size_t(state)];
    if (rt.boneBound[size_t(state)]) return bones;
    // Set before the search so that a failed lookup is not repeated every frame. A bone added
    // later is found only after Rebind or a controller change.
    rt.boneBound[size_t(state)] = true;
    bones.clear();
    const AnimatorState& s = controller->states[size_t(state)];
    if (!s.clip) return bones;
    for (const BoneCurve& c : s.clip->curves) {
        Transform* t = c.path.empty() ? transform() : transform()->Find(c.path);
        if (!t)
            WarnOnce("bone:" + s.clip->name + ":" + c.path,
                     "animator: '" + ObjectName(*this) + "' has no bone '" + c.path +
                         "' for clip '" + s.clip->name + "'");
        // A missing bone is stored as an empty handle rather than skipped, which keeps bones[i]
        // matched to curves[i].
        bones.emplace_back(t);
    }
    return bones;
}

// Enabling again with the same controller resumes the old state and time, because CheckController
// resets only on a change.
void Animator::OnEnable() {
    AnimatorSystem::Get().Join(this);
    CheckController();
}

void Animator::OnDisable() {
    if (AnimatorSystem* sys = AnimatorSystem::Find()) sys->Leave(this);
}

// A negative or non-finite dt counts as 0, and a non-finite speed as 0, so neither can spoil the
// stored time.
void Animator::Update(float dt) {
    if (!CheckController()) return;
    Runtime& rt = rt_.value;
    if (rt.state < 0) return;
    const AnimatorState& s = controller->states[size_t(rt.state)];
    float sp = std::isfinite(speed) ? speed : 0.0f;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    if (rt.fresh) {
        rt.fresh = false;
    } else {
        // Negative speeds run the state backwards until it stops at 0. With dt 0.02, speed 2 and
        // state speed 0.5 the time grows by 0.02 s.
        rt.time = std::max(0.0, rt.time + double(dt) * sp * s.speed);
        // The blend ignores the state's own speed and the sign of the animator's, so it also
        // finishes in reverse play; at speed 0 it stands still.
        if (rt.blending) rt.blendElapsed += dt * std::fabs(sp);
    }
    ApplyPose();
    double now = rt.time / s.length();
    double prev = rt.prevNormalized;
    // Stored before the events fire, since a callback may call Play and set a new start value that
    // a later write would destroy. Paused or reversed time fires nothing.
    rt.prevNormalized = now;
    if (now > prev) FireEvents(prev, now);
}

void Animator::ApplyPose() {
    Runtime& rt = rt_.value;
    const AnimatorState& s = controller->states[size_t(rt.state)];
    // A state without a clip leaves the transforms as they are, and any blend into it ends at
    // once.
    if (!s.clip) {
        rt.blending = false;
        return;
    }
    const AnimationClip& clip = *s.clip;
    // The state's loop flag decides here, not the clip's. At 2.25 s a 1 s clip shows 0.25 when
    // looping and 1.0 when not; a clip of length 0 shows time 0.
    float t = 0;
    if (clip.length > 0)
        t = s.loop ? float(std::fmod(rt.time, double(clip.length)))
                   : float(std::min(rt.time, double(clip.length)));
    float w = 1;
    if (rt.blending)
        w = rt.blendDuration > 0 ? std::min(1.0f, rt.blendElapsed / rt.blendDuration) : 1;
    const auto& bones = Bones(rt.state);
    for (size_t i = 0; i < clip.curves.size() && i < bones.size(); ++i) {
        Transform* tr = bones[i].Get();
        if (!tr) continue;
        const BoneCurve& c = clip.curves[i];
        const PoseSample* from = (w < 1 && i < rt.from.size()) ? &rt.from[i] : nullptr;
        // Empty channels are skipped, so values set by other code on that transform survive.
        if (!c.position.empty()) {
            Vec3 p = AnimationClip::Sample(c.position, t);
            tr->SetLocalPosition(from ? glm::mix(from->position, p, w) : p);
        }
        if (!c.rotation.empty()) {
            // The Euler angles are interpolated before the conversion, which keeps turns over 180
            // degrees intact. Only the blend from the old pose uses slerp.
            Quat q = EulerToQuat(AnimationClip::Sample(c.rotation, t));
            tr->SetLocalRotation(from ? glm::slerp(from->rotation, q, w) : q);
        }
        if (!c.scale.empty()) {
            Vec3 sc = AnimationClip::Sample(c.scale, t);
            tr->SetLocalScale(from ? glm::mix(from->scale, sc, w) : sc);
        }
    }
    if (w >= 1) {
        rt.blending = false;
        rt.from.clear();
    }
}

void Animator::FireEvents(double prev, double now) {
    Runtime& rt = rt_.value;
    const AnimatorState& s = controller->states[size_t(rt.state)];
    struct Due {
        double at;
        std::string message;
        std::function<void()> fn;
    };
    // Messages and functions are copied first, because a callback may add events or change the
    // controller while this list is being worked through.
    std::vector<Due> due;
    auto collect = [&](float e, const std::string* message, const std::function<void()>* fn) {
        // Every pass k through e: prev < e + k <= now (k = 0 only without looping).
        double first = std::max(0.0, std::floor(prev - e) + 1);
        // For an event at 0.25 with prev 0.9 and now 2.3, first is 1 and last is 2, so it is due
        // at 1.25 and 2.25. Without looping last is at most 0, so nothing is due.
        double last = s.loop ? std::floor(now - e) : std::min(0.0, std::floor(now - e));
        // Keeps the earliest passes and drops the others for good, as prevNormalized has already
        // moved on.
        last = std::min(last, first + kMaxLoopsPerPass - 1);
        for (double k = first; k <= last; ++k)
            due.push_back({e + k, message ? *message : std::string(), fn ? *fn : nullptr});
    };
    for (const AnimatorEvent& e : s.events) collect(e.normalizedTime, &e.message, nullptr);
    for (const CodeEvent& e : codeEvents_.value)
        if (e.state == s.name) collect(e.normalizedTime, nullptr, &e.fn);
    if (due.empty()) return;
    // At equal times the controller's events come before those added in code, in the order
    // collected above.
    std::stable_sort(due.begin(), due.end(),
                     [](const Due& a, const Due& b) { return a.at < b.at; });
    // The handle tells whether this object still exists, so it has to be tested before any member
    // is read after a callback.
    Handle<Animator> self(this);
    const uint64_t gen = rt.generation;
    for (Due& d : due) {
        if (d.fn) {
            d.fn();
        } else if (GameObject* g = gameObject()) {
            if (!g->SendMessage(d.message))
                WarnOnce("msg:" + d.message, "animator: no script on '" + g->name() +
                                                 "' answers event '" + d.message + "'");
        }
        // The event may have left the state, disabled or destroyed this animator.
        if (!self || self->IsDestroying() || !isActiveAndEnabled() || rt_.value.generation != gen)
            return;
    }
}

}  // namespace engine
