#pragma once
// Rope blueprints: the path a rope is built along and the particle layout generated from it.
//
//   auto bp = std::make_shared<rope::RopeBlueprint>();
//   bp->resolution = 1.0f;
//   bp->path.AddControlPoint({0, 0, 0}, {}, {}, {0, 1, 0}, 9, 0.1f, 1, rope::kFilterDefault,
//                            {1, 1, 1, 1}, "Start");
//   bp->path.FlushEvents();          // commits the edits: the particle layout is regenerated
//   rope->SetBlueprint(bp);          // builds the rope from the committed layout
//
// Path edits show in groups() at once (one group per control point, in path order, each group
// keeping its identity while its point stays on the path); the particle layout, and so every
// rope built from the blueprint, changes only when the path's events are flushed.
//
// Particles are laid along the path at a spacing of thickness × resolution, so a longer path
// has more particles; each control point owns the particle that sits on it. Positions are
// offsets from the rope object's world position (not rotated or scaled).
//
// A blueprint is shared by the ropes built from it (std::shared_ptr) and is neither copied nor
// moved: its path refers back to it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/material.h"
#include "rope/rope_filter.h"

namespace rope {

using engine::Color;
using engine::Vec3;

struct RopeControlPoint {
    Vec3 position{0.0f};    // relative to the rope object's position
    Vec3 inTangent{0.0f};   // handle before the point, relative to it
    Vec3 outTangent{0.0f};  // handle after the point, relative to it
    Vec3 normal{0, 1, 0};
    float mass = 1.0f;            // of the particle on this point; between points it is blended
    float rotationalMass = 0.1f;  // kept with the point; rope particles carry no orientation
    float thickness = 1.0f;       // multiplies the blueprint's base thickness
    uint32_t filter = kFilterDefault;
    Color color{1.0f};
    std::string name;
};

class RopeBlueprint;

// The particles of one control point. `particleIndices` (indices into the layout, not solver
// indices) is refreshed by every flush; a group whose point left the path is empty.
class ParticleGroup {
  public:
    std::string name;
    std::vector<int> particleIndices;

    // The blueprint whose path holds this group's point; null once the point is removed.
    const RopeBlueprint* blueprint() const { return owner_; }

  private:
    friend class RopePath;
    friend class RopeBlueprint;
    const RopeBlueprint* owner_ = nullptr;
};
using ParticleGroupPtr = std::shared_ptr<ParticleGroup>;

class RopePath {
  public:
    // Appends a point (and its group). A point with a non-finite value is refused with a log
    // line, so the path never holds a position the simulation cannot use.
    void AddControlPoint(Vec3 position, Vec3 inTangent, Vec3 outTangent, Vec3 normal, float mass,
                         float rotationalMass, float thickness, uint32_t filter, Color color,
                         std::string name);
    void AddControlPoint(RopeControlPoint point);
    // Removes the point at `index` and empties its group; out of range is logged and ignored.
    void RemoveControlPoint(int index);
    void Clear();
    // Commits the pending edits: the blueprint regenerates its particle layout.
    void FlushEvents();

    int ControlPointCount() const { return int(points_.size()); }
    const std::vector<RopeControlPoint>& points() const { return points_; }
    // True while edits wait for FlushEvents.
    bool dirty() const { return dirty_; }

  private:
    friend class RopeBlueprint;
    explicit RopePath(RopeBlueprint& owner) : owner_(owner) {}
    RopeBlueprint& owner_;
    std::vector<RopeControlPoint> points_;
    bool dirty_ = false;
};

struct LayoutParticle {
    Vec3 position{0.0f};  // relative to the rope object's position
    float mass = 1.0f;
    float radius = 0.1f;
    uint32_t filter = kFilterDefault;
    Color color{1.0f};
};

// One generated particle layout; immutable once made, so a rope can keep the one it was built
// from while the blueprint moves on.
struct RopeLayout {
    std::vector<LayoutParticle> particles;
    // Rest length of the link between particle i and i + 1.
    std::vector<float> linkLengths;
    float restLength = 0.0f;
    int pooledParticles = 0;
    // The particle of each group at generation time, in path order. Holding the groups keeps
    // their addresses from being reused while this layout can still be asked about them.
    std::vector<std::pair<std::shared_ptr<const ParticleGroup>, int>> groupParticles;
    uint64_t version = 0;

    // Layout index of the particle that `group` owns here, or -1.
    int ParticleOf(const ParticleGroup* group) const;
};
using RopeLayoutPtr = std::shared_ptr<const RopeLayout>;

class RopeBlueprint {
  public:
    RopeBlueprint();
    RopeBlueprint(const RopeBlueprint&) = delete;
    RopeBlueprint& operator=(const RopeBlueprint&) = delete;
    ~RopeBlueprint();

    // Particle spacing in thickness units: spacing = thickness × resolution, so a higher
    // resolution gives fewer particles (0.5 lays twice as many as 1).
    float resolution = 1.0f;
    float thickness = 0.1f;     // base radius of the particles
    int pooledParticles = 100;  // spare solver slots kept by each rope, so it can grow in place
    RopePath path{*this};

    // One group per control point, in path order (live: reflects edits not yet flushed).
    const std::vector<ParticleGroupPtr>& groups() const { return groups_; }

    // The committed layout: the one made by the last flush (the first call on a blueprint that
    // was never flushed generates it once). Never null.
    RopeLayoutPtr layout();
    // Counts generations; a rope rebuilds when the version it loaded is behind.
    uint64_t version() const { return version_; }

    // Hard ceiling on particles per rope: a path longer than this at the asked spacing is laid
    // at a wider spacing instead (with a log line), so bad data cannot exhaust memory.
    static constexpr int kMaxParticles = 20000;

  private:
    friend class RopePath;
    void Generate();
    std::vector<ParticleGroupPtr> groups_;
    RopeLayoutPtr layout_;
    uint64_t version_ = 0;
};
using RopeBlueprintPtr = std::shared_ptr<RopeBlueprint>;

}  // namespace rope
