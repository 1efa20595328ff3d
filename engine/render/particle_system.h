#pragma once
// Particle effects: splashes, sparks, stars, confetti. Particles are emitted from a shape by
// rate and bursts, live for their lifetime, fall with gravity and change colour and size over
// their life; they are drawn as camera-facing quads with material slot 0 (a soft additive dot
// when the system has no material). Simulated in Phase::PostUpdate (FrameSlot::kParticles) in
// scaled time, with the engine's shared random generator.
//
// Play on a playing system keeps it playing; Play after Stop (or after a one-shot ended)
// starts again from time 0. A system with playOnAwake starts each time it is enabled.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/json_fwd.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

// A constant or a uniform random value between min and max.
struct MinMaxFloat {
    float min = 0, max = 0;
    MinMaxFloat() = default;
    MinMaxFloat(float v) : min(v), max(v) {}
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    float Sample() const;
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

struct ColorKey {
    float time = 0;  // 0..1 of the particle's life
    Color color{1.0f};
};

enum class ParticleShape { Point = 0, Sphere = 1, Hemisphere = 2, Cone = 3 };
enum class SimulationSpace { Local = 0, World = 1 };

struct Particle {
    glm::vec3 position{0.0f}, velocity{0.0f};
    float age = 0, lifetime = 1;
    float size = 1, rotation = 0;  // rotation in degrees around the view axis
    Color color{1.0f};             // start colour; the colour over life multiplies it
};

class ParticleSystem final : public Renderer {
  public:
    ENGINE_COMPONENT(ParticleSystem)

    // Main.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    MinMaxFloat startRotation{0.0f};
    Color startColor{1.0f};
    float gravityModifier = 0;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    // Emission.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // Shape (in the system's local space; the cone opens along +Z).
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half-angle, degrees
    // Over the particle's life: colour keys (empty = constant) and a size factor from
    // sizeOverLifetime.x at birth to .y at death.
    std::vector<ColorKey> colorOverLifetime;
    glm::vec2 sizeOverLifetime{1.0f, 1.0f};

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances by `dt` seconds (what the particle system does each frame).
    void Simulate(float dt);

    bool isPlaying() const { return playing_.value && !paused_.value; }
    bool isPaused() const { return paused_.value; }
    bool isEmitting() const;
    bool isStopped() const { return !playing_.value && particles_.value.empty(); }
    bool IsAlive() const { return playing_.value || !particles_.value.empty(); }
    int particleCount() const { return int(particles_.value.size()); }
    float time() const { return time_.value; }
    const std::vector<Particle>& particles() const { return particles_.value; }
    // Colour of a particle as drawn (start colour times the colour over life).
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    Bounds worldBounds() const override { return {}; }
    void CollectDraws(const DrawContext& ctx, std::vector<DrawItem>& out) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void PlaySelf();
    // Emits `n` particles. A world-space system reads its transform once for all of them (a
    // burst is tens of particles, and each read walks the parent chain).
    void EmitSome(int n);
    // `toWorld` and `rotation`: the transform's, for a world-space system; else null.
    void EmitOne(const Mat4* toWorld, const Quat* rotation);
    void Restart();
    // Runtime state is never copied: a clone starts stopped and empty.
    Fresh<std::vector<Particle>> particles_;
    Fresh<bool> playing_, paused_;
    Fresh<float> time_, delayLeft_, emitCarry_;
    Fresh<std::vector<int>> burstsDone_;
    Fresh<std::shared_ptr<Mesh>> mesh_;
};

// Advances every enabled particle system once per frame.
class ParticleService final : public Service {
  public:
    explicit ParticleService(Engine& e);
    ~ParticleService() override;
    static ParticleService& Get();
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Update();
    // Shared fallbacks for systems without a material.
    const MaterialPtr& defaultMaterial();
    const TexturePtr& defaultTexture();

  private:
    Engine& engine_;
    int systemId_ = 0;
    std::vector<Handle<ParticleSystem>> systems_;
    MaterialPtr material_;
    TexturePtr texture_;
};

bool ReadField(const Json& j, MinMaxFloat& out, FieldContext& ctx);
bool ReadField(const Json& j, ParticleBurst& out, FieldContext& ctx);
bool ReadField(const Json& j, ColorKey& out, FieldContext& ctx);

}  // namespace engine
