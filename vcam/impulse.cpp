/*
 * Sources add timed events to the engine's ImpulseManager, and listeners ask it for the summed
 * offset at their position. An event's share is its signal at its current age, shaped by the
 * envelope and scaled by distance falloff. Nothing here ticks: ages come from the engine clock,
 * and expired events are dropped whenever the manager is added to or queried.
 */
#include "vcam/impulse.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"

namespace vcam {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Negative, infinite and NaN settings count as 0, so a bad phase length just drops that phase.
float SafeTime(float t) {
    return std::isfinite(t) && t > 0.0f ? t : 0.0f;
}

float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

using engine::Finite;

}  // namespace

float ImpulseDefinition::duration() const {
    return SafeTime(attackTime) + SafeTime(sustainTime) + SafeTime(decayTime);
}

float ImpulseDefinition::Envelope(float age) const {
    float a = SafeTime(attackTime), s = SafeTime(sustainTime), d = SafeTime(decayTime);
    // This check and the order of the next ones also rule out division by zero: with no attack,
    // `age < a` can't hold, and with no decay, the last line isn't reached.
    if (!std::isfinite(age) || age < 0.0f || age >= a + s + d) return 0.0f;
    if (age < a) return Smooth(age / a);
    if (age < a + s) return 1.0f;
    return 1.0f - Smooth((age - a - s) / d);
}

float ImpulseDefinition::Falloff(float distance) const {
    float r = SafeTime(impactRadius), fade = SafeTime(dissipationDistance);
    if (distance <= r) return 1.0f;
    if (fade <= 0.0f) return 0.0f;
    // The fade is squared, so it drops fast at first and levels out towards the edge. With a
    // radius of 10 and a dissipation distance of 20, a distance of 20 gives f = 0.5 and a result
    // of 0.25.
    float f = 1.0f - (distance - r) / fade;
    f = std::clamp(f, 0.0f, 1.0f);
    return f * f;
}

Vec3 ImpulseSignal(const ImpulseDefinition& def, Vec3 velocity, float age) {
    float env = def.Envelope(age);
    if (env <= 0.0f) return Vec3(0.0f);
    float t = age * (std::isfinite(def.frequencyGain) ? def.frequencyGain : 1.0f);
    // Mostly along the impulse, with a weaker jitter on every axis so it does not look like a
    // plain oscillation; incommensurate frequencies keep it from repeating visibly.
    float along = 0.65f * std::sin(kTwoPi * 9.0f * t) + 0.35f * std::sin(kTwoPi * 15.7f * t + 1.3f);
    float speed = glm::length(velocity);
    Vec3 jitter(std::sin(kTwoPi * 12.3f * t + 0.4f), std::sin(kTwoPi * 13.9f * t + 2.1f),
                std::sin(kTwoPi * 11.1f * t + 4.2f));
    float gain = std::isfinite(def.amplitudeGain) ? def.amplitudeGain : 0.0f;
    // Jitter scales with speed, at most a quarter of it per axis before the gain, so a zero
    // velocity gives no shake at all.
    return (velocity * along + jitter * (0.25f * speed)) * (env * gain);
}

ImpulseManager::ImpulseManager(engine::Engine& e) : engine_(e) {}

ImpulseManager& ImpulseManager::Get() {
    return engine::Engine::Get().Service<ImpulseManager>();
}

double ImpulseManager::Now() const {
    return engine::Time::timeAsDouble();
}

void ImpulseManager::Add(const ImpulseDefinition& def, Vec3 position, Vec3 velocity) {
    if (!Finite(position) || !Finite(velocity)) {
        engine::Log::Warn("impulse: non-finite position or velocity; ignored");
        return;
    }
    // An event without length would have expired already, so it is not stored.
    if (def.duration() <= 0.0f) return;
    Prune();
    events_.push_back({def, position, velocity, Now()});
}

void ImpulseManager::Prune() const {
    double now = Now();
    std::erase_if(events_, [now](const Event& e) { return now - e.start >= e.def.duration(); });
}

Vec3 ImpulseManager::OffsetAt(Vec3 position, uint32_t channelMask) const {
    Prune();
    double now = Now();
    Vec3 sum(0.0f);
    for (const Event& e : events_) {
        // An event is felt when its channel shares at least one bit with the mask: channel 2
        // passes mask 3 but not mask 1.
        if ((e.def.channel & channelMask) == 0) continue;
        float fall = e.def.Falloff(glm::length(position - e.position));
        if (fall <= 0.0f) continue;
        // The subtraction is done in double and only the small age is narrowed to float, which
        // keeps the shake smooth after a long running time.
        sum += ImpulseSignal(e.def, e.velocity, float(now - e.start)) * fall;
    }
    return sum;
}

int ImpulseManager::activeCount() const {
    Prune();
    return int(events_.size());
}

void ImpulseSource::GenerateImpulse() {
    GenerateImpulse(defaultVelocity);
}

void ImpulseSource::GenerateImpulse(float force) {
    GenerateImpulse(defaultVelocity * force);
}

void ImpulseSource::GenerateImpulse(Vec3 velocity) {
    GenerateImpulseAt(transform() ? transform()->position() : Vec3(0.0f), velocity);
}

void ImpulseSource::GenerateImpulseAt(Vec3 position, Vec3 velocity) {
    auto* e = engine::Engine::Current();
    if (!e) return;
    e->Service<ImpulseManager>().Add(impulseDefinition, position, velocity);
}

Vec3 ImpulseListener::Offset() const {
    if (!isActiveAndEnabled()) return Vec3(0.0f);
    auto* e = engine::Engine::Current();
    // A lookup that may find nothing: until some source has created the manager there are no
    // impulses, and the offset is zero.
    auto* m = e ? e->FindService<ImpulseManager>() : nullptr;
    if (!m) return Vec3(0.0f);
    Vec3 o = m->OffsetAt(transform()->position(), channelMask) * gain;
    // Catches a non-finite gain or sum, which would otherwise end up in the camera's position.
    return Finite(o) ? o : Vec3(0.0f);
}

}  // namespace vcam
