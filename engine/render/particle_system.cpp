/*
 * Simulates particles on the CPU and draws them as camera-facing quads. The service holds handles
 * to the enabled systems and steps each active one once per frame; Simulate moves and retires old
 * particles first, then advances the emission clock and spawns new ones through EmitSome and
 * EmitOne. CollectDraws later turns the live particles into one sorted mesh for the given camera.
 * Positions are kept in the space named by simulationSpace, so emission, gravity and drawing each
 * have to convert accordingly. The ReadField overloads at the end read the particle value types
 * from JSON.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/material_state.h"

namespace engine {
namespace {

// World space. Simulate scales it by gravityModifier and turns it into local axes where needed.
constexpr glm::vec3 kGravity(0.0f, -9.81f, 0.0f);

// Picks the height z and the angle around the axis evenly, which spreads points evenly over a
// sphere because bands of equal height have equal area. For z = 0.6 the circle at that height has
// radius 0.8.
glm::vec3 RandomUnit() {
    // Uniform on the sphere.
    float z = Random::Range(-1.0f, 1.0f);
    float a = Random::Range(0.0f, 2.0f * glm::pi<float>());
    // Rounding could push 1 - z * z just below zero near the poles, and the square root would then
    // be NaN.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

// A fixed value returns without drawing a random number, so it doesn't advance the random
// sequence.
float MinMaxFloat::Sample() const {
    return min == max ? min : Random::Range(min, max);
}

// A one-shot stops emitting at its duration but can go on playing until its last particle has
// died.
bool ParticleSystem::isEmitting() const {
    return isPlaying() && (loop || time_.value < duration);
}

// Multiplies the start colour by the gradient at the particle's age, as a fraction of its
// lifetime. The keys must be in ascending time. Before the first key its colour holds, after the
// last key the last one does. With keys at 0.2 and 0.6, a fraction of 0.3 mixes in a quarter of
// the second.
Color ParticleSystem::ColorOf(const Particle& p) const {
    const auto& keys = colorOverLifetime;
    if (keys.empty()) return p.color;
    float t = std::clamp(p.age / std::max(p.lifetime, 1e-6f), 0.0f, 1.0f);
    Color over = keys.front().color;
    if (t >= keys.back().time) {
        over = keys.back().color;
    } else {
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            if (t >= keys[i].time && t <= keys[i + 1].time) {
                float span = keys[i + 1].time - keys[i].time;
                // Two keys at the same time would divide by zero; the earlier one in the list is
                // used instead.
                float f = span > 1e-6f ? (t - keys[i].time) / span : 0.0f;
                over = glm::mix(keys[i].color, keys[i + 1].color, f);
                break;
            }
        }
    }
    return p.color * over;
}

// Blends linearly from the x factor at birth to the y factor at death: a size of 2 with factors 1
// and 0 is 1 at half its lifetime.
float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / std::max(p.lifetime, 1e-6f), 0.0f, 1.0f);
    return p.size * glm::mix(sizeOverLifetime.x, sizeOverLifetime.y, t);
}

// Rewinds the clock, the delay, the emission remainder and the burst counts. Live particles are
// kept, so a caller that wants an empty start clears them itself.
void ParticleSystem::Restart() {
    playing_.value = true;
    paused_.value = false;
    time_.value = 0;
    delayLeft_.value = std::max(0.0f, startDelay);
    emitCarry_.value = 0;
    burstsDone_.value.assign(bursts.size(), 0);
}

void ParticleSystem::PlaySelf() {
    if (playing_.value && !paused_.value) return;  // keeps playing
    // Pause sets this flag only on a playing system, so dropping it resumes from where the clock
    // stood.
    if (paused_.value) {
        paused_.value = false;
        return;
    }
    Restart();
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren || !gameObject()) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        p->PlaySelf();
}

// Without clear, live particles carry on until they die, since Simulate moves them before it looks
// at the playing flag. The pause flag has to be dropped too, or they would hang still.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    auto stop = [clear](ParticleSystem* p) {
        p->playing_.value = false;
        p->paused_.value = false;
        if (clear) p->particles_.value.clear();
    };
    if (!withChildren || !gameObject()) {
        stop(this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) stop(p);
}

void ParticleSystem::Pause(bool withChildren) {
    auto pause = [](ParticleSystem* p) {
        // A stopped system is left alone: a pause flag on it would freeze its remaining particles
        // and make the next Play resume instead of restart.
        if (p->playing_.value) p->paused_.value = true;
    };
    if (!withChildren || !gameObject()) {
        pause(this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) pause(p);
}

// Removes particles only; the clock, burst counts and playing state go on unchanged.
void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren || !gameObject()) {
        particles_.value.clear();
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        p->particles_.value.clear();
}

// Works whether or not the system is playing. A negative count gives nothing, and maxParticles
// still applies to each particle.
void ParticleSystem::Emit(int count) {
    EmitSome(std::clamp(count, 0, 100000));
}

void ParticleSystem::EmitSome(int n) {
    if (n <= 0) return;
    // Null stands for local simulation, where particles stay in the object's own space. For world
    // space the transform is read once for the whole batch.
    Transform* t = simulationSpace == SimulationSpace::World ? transform() : nullptr;
    const Mat4 toWorld = t ? t->localToWorldMatrix() : Mat4(1.0f);
    const Quat rotation = t ? t->rotation() : Quat(1, 0, 0, 0);
    for (int i = 0; i < n; ++i) EmitOne(t ? &toWorld : nullptr, t ? &rotation : nullptr);
}

void ParticleSystem::EmitOne(const Mat4* toWorld, const Quat* rotation) {
    int cap = std::clamp(maxParticles, 0, 100000);
    // A particle over the cap is dropped, not held back for later.
    if (int(particles_.value.size()) >= cap) return;
    Particle p;
    glm::vec3 pos(0.0f), dir(0, 0, 1);
    float r = std::max(radius, 0.0f);
    switch (shape) {
        case ParticleShape::Point:
            dir = RandomUnit();
            break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            dir = RandomUnit();
            // Mirroring the lower half upwards keeps the directions evenly spread over the upper
            // half.
            if (shape == ParticleShape::Hemisphere && dir.z < 0) dir.z = -dir.z;
            // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a
            // draw of 0.125 lands at half the radius. Without it particles would crowd the centre.
            pos = dir * r * std::cbrt(Random::value());
            break;
        }
        case ParticleShape::Cone: {
            float a = Random::Range(0.0f, 2.0f * glm::pi<float>());
            // The same idea for a disc, where area grows with the square: a draw of 0.25 lands at
            // half the radius.
            float d = std::sqrt(Random::value());
            glm::vec2 disc(std::cos(a) * d, std::sin(a) * d);
            pos = glm::vec3(disc * r, 0.0f);
            // The tangent grows without bound towards 90 degrees, hence the limit of 89. A
            // particle at the rim leans out by the full angle and one at the centre goes straight
            // along +Z; at 45 degrees the rim direction is one part outwards to one part forwards.
            float spread = std::tan(glm::radians(std::clamp(angle, 0.0f, 89.0f)));
            dir = glm::normalize(glm::vec3(disc * spread, 1.0f));
            break;
        }
    }
    p.velocity = dir * startSpeed.Sample();
    p.position = pos;
    // The velocity takes the rotation alone, so scaling the object moves the spawn points but
    // doesn't change the start speed.
    if (toWorld && rotation) {
        p.position = Vec3(*toWorld * glm::vec4(pos, 1.0f));  // what TransformPoint does
        p.velocity = *rotation * p.velocity;                 // and TransformDirection
    }
    // Kept above zero because ages are divided by the lifetime.
    p.lifetime = std::max(startLifetime.Sample(), 1e-3f);
    p.size = std::max(startSize.Sample(), 0.0f);
    p.rotation = startRotation.Sample();
    p.color = startColor;
    particles_.value.push_back(p);
}

// Advances by dt seconds. Ageing comes before emission, so a new particle isn't aged in the step
// that made it, and the places of dead ones are free again under the cap.
void ParticleSystem::Simulate(float dt) {
    if (!std::isfinite(dt) || dt <= 0 || paused_.value) return;
    // Existing particles move and age whether or not the system still emits.
    glm::vec3 g = kGravity * gravityModifier;
    // Local particles are stored in the object's axes, so world gravity is turned into them;
    // otherwise particles of a tilted object would fall sideways.
    if (simulationSpace == SimulationSpace::Local && transform())
        g = transform()->InverseTransformDirection(g);
    auto& ps = particles_.value;
    for (auto& p : ps) {
        p.age += dt;
        // Velocity first, then position with the new velocity. From rest with a modifier of 1 and
        // a dt of 0.1, the speed becomes 0.981 and the particle drops 0.0981 in this step.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(ps, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_.value) return;
    if (delayLeft_.value > 0) {
        delayLeft_.value -= dt;
        if (delayLeft_.value > 0) return;
        // The part of the step beyond the delay still emits: a delay of 0.1 and a dt of 0.25 leave
        // 0.15.
        dt = -delayLeft_.value;
        delayLeft_.value = 0;
    }
    // A floor, since a tiny duration would make a looping system run a great many cycles in one
    // call.
    float dur = std::max(duration, 0.05f);
    float remaining = dt;
    // Steps up to each cycle end, so a loop's bursts fire once per cycle.
    while (remaining > 0 && playing_.value) {
        // The wrap waits for the next step, so the clock rests at the full duration first and
        // bursts due exactly then still fire. emitCarry_ isn't reset, so fractions of a particle
        // carry over between cycles.
        bool ended = time_.value >= dur;
        if (ended) {
            if (!loop) break;
            time_.value = 0;
            burstsDone_.value.assign(bursts.size(), 0);
        }
        // Stops at the cycle end: with a duration of 1, the clock at 0.9 and 0.25 left, it takes
        // 0.1, wraps, then takes 0.15.
        float step = std::min(remaining, dur - time_.value);
        if (step <= 0) step = remaining;
        time_.value += step;
        remaining -= step;
        // The fraction is carried on so that low rates aren't lost: a rate of 10 over 0.25 gives
        // 2.5, so 2 come out now and 3 after the next such step.
        emitCarry_.value += std::max(rateOverTime, 0.0f) * step;
        int n = int(emitCarry_.value);
        emitCarry_.value -= float(n);
        EmitSome(n);
        // The burst list is a plain field that may change size while playing, and the counts below
        // are indexed alongside it.
        if (burstsDone_.value.size() != bursts.size()) burstsDone_.value.assign(bursts.size(), 0);
        for (size_t b = 0; b < bursts.size(); ++b) {
            const ParticleBurst& burst = bursts[b];
            int& done = burstsDone_.value[b];
            // Catches up on repeats that fell due within a long step. With time 0.2, interval 0.3
            // and 3 cycles they are due at 0.2, 0.5 and 0.8, so a clock at 0.6 has fired two. A
            // zero interval fires them together, and cycles below 1 count as 1.
            while (done < std::max(burst.cycles, 1) &&
                   burst.time + float(done) * std::max(burst.interval, 0.0f) <= time_.value) {
                EmitSome(std::clamp(burst.count, 0, 100000));
                ++done;
            }
        }
        if (!loop && time_.value >= dur) break;
    }
    // A one-shot is over once it has emitted everything and the last particle died.
    if (!loop && time_.value >= dur && ps.empty()) playing_.value = false;
}

// Builds a quad per live particle, already in world space and turned to this camera, and adds them
// as a single draw. With no particles nothing is added.
void ParticleSystem::CollectDraws(const DrawContext& ctx, std::vector<DrawItem>& out) {
    const auto& ps = particles_.value;
    if (ps.empty()) return;
    auto& svc = ParticleService::Get();
    MaterialPtr mat = materialCount() > 0 ? GetMaterial(0) : nullptr;
    if (!mat) mat = svc.defaultMaterial();
    glm::mat4 toWorld = simulationSpace == SimulationSpace::Local && transform()
                            ? transform()->localToWorldMatrix()
                            : glm::mat4(1.0f);
    glm::vec3 right = ctx.cameraRotation * glm::vec3(1, 0, 0);
    glm::vec3 up = ctx.cameraRotation * glm::vec3(0, 1, 0);
    // Back to front, for blended materials.
    std::vector<std::pair<float, size_t>> order(ps.size());
    std::vector<glm::vec3> world(ps.size());
    for (size_t i = 0; i < ps.size(); ++i) {
        world[i] = glm::vec3(toWorld * glm::vec4(ps[i].position, 1));
        // Depth is measured along the view direction rather than as distance from the camera.
        order[i] = {glm::dot(world[i] - ctx.cameraPosition, ctx.cameraForward), i};
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<glm::vec3> v;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;
    std::vector<uint32_t> tri;
    v.reserve(ps.size() * 4);
    uv.reserve(ps.size() * 4);
    col.reserve(ps.size() * 4);
    tri.reserve(ps.size() * 6);
    std::vector<glm::vec3> normals;
    normals.reserve(ps.size() * 4);
    glm::vec3 facing = -ctx.cameraForward;
    for (auto& [depth, i] : order) {
        const Particle& p = ps[i];
        float half = SizeOf(p) * 0.5f;
        float a = glm::radians(p.rotation);
        // Rolls the quad within the camera plane: at 90 degrees its right edge points along the
        // camera's up.
        glm::vec3 r = (right * std::cos(a) + up * std::sin(a)) * half;
        glm::vec3 u = (up * std::cos(a) - right * std::sin(a)) * half;
        uint32_t base = uint32_t(v.size());
        glm::vec3 c = world[i];
        v.insert(v.end(), {c - r - u, c + r - u, c + r + u, c - r + u});
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        Color pc = ColorOf(p);
        col.insert(col.end(), {pc, pc, pc, pc});
        normals.insert(normals.end(), {facing, facing, facing, facing});
        // Corners run bottom left, bottom right, top right, top left. Both triangles wind
        // clockwise as the camera sees them, which is the front in this engine.
        tri.insert(tri.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    // The mesh object is kept between calls and refilled; its setters bump the version, so the
    // renderer uploads the new arrays.
    if (!mesh_.value) {
        mesh_.value = std::make_shared<Mesh>();
        mesh_.value->name = "particles";
    }
    Mesh& m = *mesh_.value;
    // Vertices go in before the triangles, because SetTriangles checks indices against the vertex
    // array.
    m.SetVertices(std::move(v));
    m.SetNormals(std::move(normals));
    m.SetUV(std::move(uv));
    m.SetColors(std::move(col));
    m.SetTriangles(std::move(tri));
    DrawItem d;
    d.mesh = mesh_.value;
    // A bare pointer: the material stays alive through the renderer's slot or the service, not
    // through the draw.
    d.material = mat.get();
    d.sortingOrder = sortingOrder;
    d.cullBack = false;
    // The soft dot stands in only when the material names no main texture.
    if (mat->mainTexture.empty()) d.texture = svc.defaultTexture();
    out.push_back(std::move(d));
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    ParticleService::Get().Add(this);
    // Without playOnAwake, enabling keeps the earlier play state and particles.
    if (playOnAwake) {
        particles_.value.clear();
        Restart();
    }
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    // FindService may find nothing, so the result is checked instead of going through Get.
    if (auto* s = Engine::Get().FindService<ParticleService>()) s->Remove(this);
}

ParticleService::ParticleService(Engine& e) : engine_(e) {
    systemId_ = e.AddSystem(Phase::PostUpdate, FrameSlot::kParticles, [this] { Update(); });
}

ParticleService::~ParticleService() {
    // The registered callback holds this pointer, so it must be gone before the service is.
    engine_.RemoveSystem(systemId_);
}

ParticleService& ParticleService::Get() {
    return Engine::Get().Service<ParticleService>();
}

void ParticleService::Add(ParticleSystem* p) {
    Handle<ParticleSystem> h(p);
    // A second entry for the same system would step it twice per frame.
    if (std::find(systems_.begin(), systems_.end(), h) == systems_.end()) systems_.push_back(h);
}

void ParticleService::Remove(ParticleSystem* p) {
    Handle<ParticleSystem> h(p);
    auto it = std::find(systems_.begin(), systems_.end(), h);
    if (it != systems_.end()) systems_.erase(it);
}

void ParticleService::Update() {
    float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // A copy: a system's owner may be destroyed by something reacting to it.
    auto list = systems_;
    // The handle is resolved at each turn, so a system that was destroyed or disabled earlier in
    // this loop is skipped.
    for (auto& h : list)
        if (ParticleSystem* p = h.Get(); p && p->isActiveAndEnabled())
            p->Simulate(p->useUnscaledTime ? unscaled : scaled);
}

// Made on first use and then shared by the systems without a material of their own, so a change to
// it shows on them all.
const MaterialPtr& ParticleService::defaultMaterial() {
    if (!material_) {
        material_ = std::make_shared<Material>();
        material_->name = "Default-Particle";
        material_->shader = "Particles/Additive";
    }
    return material_;
}

const TexturePtr& ParticleService::defaultTexture() {
    if (!texture_) {
        // A soft round dot.
        const int n = 32;
        std::vector<uint8_t> px(size_t(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Maps pixel centres to the range -1 to 1: x = 0 gives -0.96875 and x = 31 gives
                // 0.96875, so the dot is symmetric.
                float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                uint8_t* p = &px[(size_t(y) * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // Smooths the linear falloff so it eases out at the centre and the rim: 0.25
                // becomes about 0.156 and 0.5 stays 0.5.
                p[3] = uint8_t(a * a * (3 - 2 * a) * 255.0f);
            }
        texture_ = Texture::FromPixels(n, n, std::move(px));
        texture_->name = "Default-Particle";
    }
    return texture_;
}

bool ReadField(const Json& j, MinMaxFloat& out, FieldContext& ctx) {
    if (j.is_number()) {
        float v = 0;
        if (!ReadField(j, v, ctx)) return false;
        out = MinMaxFloat(v);
        return true;
    }
    glm::vec2 range;
    if (j.is_array() && ReadField(j, range, ctx)) {
        // The ends are put in order, so [5, 2] reads as 2 to 5.
        out = MinMaxFloat(std::min(range.x, range.y), std::max(range.x, range.y));
        return true;
    }
    ctx.Fail("expected a number or [min, max], got " + j.dump());
    return false;
}

bool ReadField(const Json& j, ParticleBurst& out, FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("a burst is {\"time\", \"count\", \"cycles\", \"interval\"}, got " + j.dump());
        return false;
    }
    // Read into a local so that out stays unchanged when a member fails; absent members keep the
    // defaults of ParticleBurst.
    ParticleBurst b;
    if (j.contains("time") && !ReadField(j["time"], b.time, ctx)) return false;
    if (j.contains("count") && !ReadField(j["count"], b.count, ctx)) return false;
    if (j.contains("cycles") && !ReadField(j["cycles"], b.cycles, ctx)) return false;
    if (j.contains("interval") && !ReadField(j["interval"], b.interval, ctx)) return false;
    out = b;
    return true;
}

bool ReadField(const Json& j, ColorKey& out, FieldContext& ctx) {
    // Unlike a burst, a key needs both members: there is no default for either.
    if (!j.is_object() || !j.contains("time") || !j.contains("color")) {
        ctx.Fail("a colour key is {\"time\", \"color\"}, got " + j.dump());
        return false;
    }
    ColorKey k;
    if (!ReadField(j["time"], k.time, ctx) || !ReadField(j["color"], k.color, ctx)) return false;
    out = k;
    return true;
}

}  // namespace engine
