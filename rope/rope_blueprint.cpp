/*
 * Turns an edited path of control points into an immutable particle layout. Edits change the
 * points and their groups at once and mark the path dirty; Generate then measures each span by arc
 * length, picks a link count per span, lays the particles and records which one each control point
 * owns. Points and groups are parallel lists, so every edit must change both at the same index.
 * Each generation makes a new layout object, leaving ropes on the old one undisturbed.
 */
#include "rope/rope_blueprint.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "rope/path_sampling.h"

namespace rope {

namespace {

// Spans shorter than this add no particle: their end point shares the previous particle, so no
// link ever has a zero rest length (which the soft-body solver divides by).
constexpr float kMinSpan = 1e-4f;
// Floor for the spacing, which later divides span lengths; tiny thickness or resolution values
// would otherwise ask for huge counts.
constexpr float kMinSpacing = 1e-3f;

using engine::Finite;

}  // namespace

int RopeLayout::ParticleOf(const ParticleGroup* group) const {
    for (auto& [g, index] : groupParticles)
        if (g.get() == group) return index;
    return -1;
}

void RopePath::AddControlPoint(Vec3 position, Vec3 inTangent, Vec3 outTangent, Vec3 normal,
                               float mass, float rotationalMass, float thickness, uint32_t filter,
                               Color color, std::string name) {
    AddControlPoint(RopeControlPoint{position, inTangent, outTangent, normal, mass, rotationalMass,
                                     thickness, filter, color, std::move(name)});
}

void RopePath::AddControlPoint(RopeControlPoint p) {
    if (!Finite(p.position) || !Finite(p.inTangent) || !Finite(p.outTangent) ||
        !std::isfinite(p.mass) || !std::isfinite(p.thickness)) {
        engine::Log::Warn("rope path: control point '{}' has a non-finite value; not added",
                          p.name);
        return;
    }
    // Bullet treats zero mass as immovable, so a point that is not positive gets a usable mass
    // here.
    if (p.mass <= 0.0f) {
        engine::Log::Warn("rope path: control point '{}' has mass {}; using 1", p.name, p.mass);
        p.mass = 1.0f;
    }
    if (p.thickness <= 0.0f) {
        engine::Log::Warn("rope path: control point '{}' has thickness {}; using 1", p.name,
                          p.thickness);
        p.thickness = 1.0f;
    }
    auto group = std::make_shared<ParticleGroup>();
    group->name = p.name;
    group->owner_ = &owner_;
    // Pushed together with the point, because Generate pairs groups_[i] with point i.
    owner_.groups_.push_back(std::move(group));
    points_.push_back(std::move(p));
    dirty_ = true;
}

void RopePath::RemoveControlPoint(int index) {
    if (index < 0 || index >= int(points_.size())) {
        engine::Log::Warn("rope path: no control point {} to remove (path has {})", index,
                          points_.size());
        return;
    }
    points_.erase(points_.begin() + index);
    ParticleGroupPtr g = owner_.groups_[size_t(index)];
    // Attachments may still hold this group, so it is emptied and detached rather than just
    // dropped from the list.
    g->particleIndices.clear();
    g->owner_ = nullptr;
    owner_.groups_.erase(owner_.groups_.begin() + index);
    dirty_ = true;
}

void RopePath::Clear() {
    for (auto& g : owner_.groups_) {
        g->particleIndices.clear();
        g->owner_ = nullptr;
    }
    owner_.groups_.clear();
    points_.clear();
    dirty_ = true;
}

void RopePath::FlushEvents() {
    owner_.Generate();
    dirty_ = false;
}

RopeBlueprint::RopeBlueprint() = default;

RopeBlueprint::~RopeBlueprint() {
    // Groups may outlive the blueprint inside attachments; they must not point back at it.
    for (auto& g : groups_) g->owner_ = nullptr;
}

RopeLayoutPtr RopeBlueprint::layout() {
    if (!layout_) Generate();
    return layout_;
}

void RopeBlueprint::Generate() {
    auto out = std::make_shared<RopeLayout>();
    // The first layout gets version 1, so a rope's initial loadedVersion of 0 matches no generated
    // layout.
    out->version = ++version_;
    out->pooledParticles = std::max(pooledParticles, 0);

    float base = thickness;
    if (!std::isfinite(base) || base <= 0.0f) {
        engine::Log::Warn("rope blueprint: thickness {} is not positive; using 0.1", base);
        base = 0.1f;
    }
    float res = resolution;
    if (!std::isfinite(res) || res <= 0.0f) {
        engine::Log::Warn("rope blueprint: resolution {} is not positive; using 1", res);
        res = 1.0f;
    }

    const auto& pts = path.points();
    const size_t n = pts.size();
    std::vector<SpanArcTable> spans;
    std::vector<float> spacing;
    // n is unsigned, so n - 1 would wrap to a huge reserve on an empty path.
    spans.reserve(n ? n - 1 : 0);
    for (size_t i = 0; i + 1 < n; ++i) {
        // Handles are stored relative to their points; the curve needs all four control points in
        // one space.
        SpanCurve c{pts[i].position, pts[i].position + pts[i].outTangent,
                    pts[i + 1].position + pts[i + 1].inTangent, pts[i + 1].position};
        // A rough span size that counts the handles too, used only to choose the sample count. A
        // straight span of length 1 at spacing 0.1 gives 10 * 16 = 160 samples.
        float chord =
            glm::length(c.p3 - c.p0) + glm::length(c.p1 - c.p0) + glm::length(c.p2 - c.p3);
        float sp = base * 0.5f * (pts[i].thickness + pts[i + 1].thickness) * res;
        sp = std::max(sp, kMinSpacing);
        // Enough samples that the arc-length error stays far below the particle spacing.
        int samples = std::clamp(int(std::ceil(chord / sp)) * 16, 16, 8192);
        spans.emplace_back(c, samples);
        spacing.push_back(sp);
    }

    auto countFor = [&](float stretch) {
        std::vector<int> counts;
        long total = n ? 1 : 0;
        for (size_t s = 0; s < spans.size(); ++s) {
            float len = spans[s].length();
            // Rounds up so that links are no longer than the spacing, bar a small tolerance that
            // keeps rounding noise from adding a link: a ratio of 10.0005 gives 10, not 11. A span
            // much shorter than its spacing still gets one link.
            int c = len < kMinSpan
                        ? 0
                        : std::max(1, int(std::ceil(len / (spacing[s] * stretch) - 1e-3f)));
            counts.push_back(c);
            total += c;
        }
        return std::pair{counts, total};
    };
    auto [counts, total] = countFor(1.0f);
    if (total > kMaxParticles) {
        // The first guess scales by the overshoot, so 30000 particles give a stretch of 1.5.
        // Rounding up per span can still leave too many, so each further try widens by another 5
        // percent.
        float stretch = float(total) / float(kMaxParticles);
        while (total > kMaxParticles) {
            std::tie(counts, total) = countFor(stretch);
            stretch *= 1.05f;
        }
        engine::Log::Warn("rope blueprint: path needs more than {} particles; spacing widened",
                          kMaxParticles);
    }

    auto& parts = out->particles;
    parts.reserve(size_t(total));
    auto particleAt = [&](const RopeControlPoint& a, const RopeControlPoint& b, float f, Vec3 pos,
                          uint32_t filter) {
        LayoutParticle p;
        p.position = pos;
        p.mass = a.mass + (b.mass - a.mass) * f;
        p.radius = base * (a.thickness + (b.thickness - a.thickness) * f);
        p.filter = filter;
        p.color = a.color + (b.color - a.color) * f;
        return p;
    };
    std::vector<int> pointParticle(n, 0);
    // Only the first point is laid on its own; each span then adds the particles after its start,
    // so a shared control point is not laid twice.
    if (n) parts.push_back(particleAt(pts[0], pts[0], 0.0f, pts[0].position, pts[0].filter));
    for (size_t s = 0; s < spans.size(); ++s) {
        const auto& a = pts[s];
        const auto& b = pts[s + 1];
        int c = counts[s];
        float len = spans[s].length();
        for (int k = 1; k <= c; ++k) {
            float f = float(k) / float(c);
            // The last particle takes the control point's own position, free of sampling error. It
            // also takes that point's filter, while those before it use the start point's, since
            // bit masks cannot be blended.
            Vec3 pos = k == c ? b.position : spans[s].PointAtDistance(len * f);
            parts.push_back(particleAt(a, b, f, pos, k == c ? b.filter : a.filter));
        }
        // A span with no particles of its own maps its end point to the last one laid: link counts
        // of 3 and 0 give particles 0, 3 and 3.
        pointParticle[s + 1] = int(parts.size()) - 1;
    }

    out->linkLengths.reserve(parts.size());
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        // Straight distance between neighbours, so the links start unstretched; on a curve the
        // total comes out a little below the arc length.
        float l = glm::length(parts[i + 1].position - parts[i].position);
        out->linkLengths.push_back(l);
        out->restLength += l;
    }

    for (size_t i = 0; i < n; ++i) {
        groups_[i]->particleIndices.assign(1, pointParticle[i]);
        out->groupParticles.emplace_back(groups_[i], pointParticle[i]);
    }
    layout_ = std::move(out);
}

}  // namespace rope
