#pragma once
// Camera shake by impulses: an ImpulseSource emits a decaying signal at its position; every
// ImpulseListener adds the signals that reach it to the pose it sits on: on the brain's object
// the whole output view shakes, on a virtual camera only that camera's view does. The shake is
// an offset added to the output, never written into a transform, so it ends exactly where it
// started.
//
// The signal is a fixed mix of sines (deterministic; it never draws from the game's random
// generator), scaled by the impulse velocity and an attack / sustain / decay envelope that is
// exactly zero once the impulse is over. Impulses run on scaled game time.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace vcam {

using engine::Vec3;

struct ImpulseDefinition {
    uint32_t channel = 1;        // listeners hear it when their mask has one of these bits
    float amplitudeGain = 1.0f;  // scales the offset
    float frequencyGain = 1.0f;  // scales how fast the signal shakes
    float attackTime = 0.0f;     // seconds to full strength
    float sustainTime = 0.2f;    // seconds at full strength
    float decayTime = 0.7f;      // seconds back to zero
    // Full strength within impactRadius of the source, fading to nothing over
    // dissipationDistance beyond it.
    float impactRadius = 100.0f;
    float dissipationDistance = 1000.0f;

    float duration() const;
    // Envelope at `age` seconds: 0 before the start and after the end, 1 while sustained.
    float Envelope(float age) const;
    // Distance falloff in [0, 1].
    float Falloff(float distance) const;
};

// Offset of one impulse with `velocity`, `age` seconds after it started, heard at full
// strength (no distance falloff).
Vec3 ImpulseSignal(const ImpulseDefinition& def, Vec3 velocity, float age);

// Impulses in flight, per engine.
class ImpulseManager : public engine::Service {
  public:
    explicit ImpulseManager(engine::Engine& e);
    static ImpulseManager& Get();

    void Add(const ImpulseDefinition& def, Vec3 position, Vec3 velocity);
    // Sum of the impulses heard at `position` by a listener with `channelMask` now.
    Vec3 OffsetAt(Vec3 position, uint32_t channelMask) const;
    // Impulses not yet over (finished ones are dropped as time passes).
    int activeCount() const;
    void Clear() { events_.clear(); }

  private:
    struct Event {
        ImpulseDefinition def;
        Vec3 position, velocity;
        double start;
    };
    double Now() const;
    void Prune() const;
    engine::Engine& engine_;
    mutable std::vector<Event> events_;
};

class ImpulseSource : public engine::Component {
  public:
    ENGINE_COMPONENT(ImpulseSource)

    ImpulseDefinition impulseDefinition;
    Vec3 defaultVelocity{0.0f, -0.5f, 0.0f};

    // At this object's position, with the default velocity (scaled by `force`).
    void GenerateImpulse();
    void GenerateImpulse(float force);
    void GenerateImpulse(Vec3 velocity);
    void GenerateImpulseAt(Vec3 position, Vec3 velocity);
};

class ImpulseListener : public engine::Component {
  public:
    ENGINE_COMPONENT(ImpulseListener)

    uint32_t channelMask = 0xFFFFFFFFu;
    float gain = 1.0f;

    // The shake heard at this object's position now (zero while disabled).
    Vec3 Offset() const;
};

}  // namespace vcam
