/*
 * Checks how a rope blueprint turns a path of control points into a particle layout. The usual
 * sequence is to add points, call FlushEvents and then read layout(), because edits change the
 * path and its groups at once while the layout is replaced only by the flush. Groups tie the two
 * sides together: there is one per control point, and ParticleOf maps it to an index in the
 * flushed layout. Expected counts follow from the link spacing, which is blueprint thickness times
 * point thickness times resolution, 0.1 with the defaults. The last test covers the bit layout of
 * collision filters on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "rope/rope_blueprint.h"

using rope::RopeBlueprint;
using rope::Vec3;

namespace {

// Both tangents are zero, so spans between points added here are straight, and each point has mass
// 9. The path is left dirty: the caller flushes once its points are in.
void Add(RopeBlueprint& bp, Vec3 p, const char* name = "p", float thickness = 1.0f) {
    bp.path.AddControlPoint(p, {}, {}, {0, 1, 0}, 9, 0.1f, thickness, rope::kFilterDefault,
                            {1, 1, 1, 1}, name);
}

// A straight path of `points` control points spread evenly over `length` along X.
std::shared_ptr<RopeBlueprint> Straight(float length, int points, float resolution = 1.0f) {
    // Needs at least two points, since the position divides by points - 1. Straight(2, 3) puts
    // them at x = 0, 1 and 2.
    auto bp = std::make_shared<RopeBlueprint>();
    // Set ahead of the flush, which is where the particles are spaced.
    bp->resolution = resolution;
    for (int i = 0; i < points; ++i)
        Add(*bp, {length * float(i) / float(points - 1), 0, 0}, ("p" + std::to_string(i)).c_str());
    bp->path.FlushEvents();
    return bp;
}

}  // namespace

TEST(Blueprint, Defaults) {
    RopeBlueprint bp;
    EXPECT_FLOAT_EQ(bp.resolution, 1.0f);
    EXPECT_FLOAT_EQ(bp.thickness, 0.1f);
    EXPECT_EQ(bp.pooledParticles, 100);
    EXPECT_TRUE(bp.groups().empty());
    EXPECT_TRUE(bp.layout()->particles.empty());
}

TEST(Blueprint, OneGroupPerControlPointInPathOrder) {
    auto bp = std::make_shared<RopeBlueprint>();
    const char* names[] = {"Start", "Hook end1", "Hook end2", "Hook end3"};
    for (int i = 0; i < 4; ++i) Add(*bp, {float(i), 0, 0}, names[i]);
    // Groups exist as soon as their points do; their particles come with the flush.
    ASSERT_EQ(bp->groups().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bp->groups()[size_t(i)]->name, names[i]);
        EXPECT_EQ(bp->groups()[size_t(i)]->blueprint(), bp.get());
    }
    bp->path.FlushEvents();
    auto layout = bp->layout();
    // Starting at -1 lets the first group sit on particle 0 while the strict comparison still
    // demands rising indices.
    int last = -1;
    for (auto& g : bp->groups()) {
        ASSERT_EQ(g->particleIndices.size(), 1u);
        int idx = g->particleIndices[0];
        EXPECT_GT(idx, last);
        EXPECT_EQ(layout->ParticleOf(g.get()), idx);
        // g is a reference into the groups container, so the pointer difference is its index and
        // pairs group i with control point i.
        EXPECT_NEAR(glm::distance(layout->particles[size_t(idx)].position,
                                  bp->path.points()[size_t(&g - &bp->groups()[0])].position),
                    0.0f, 1e-5f);
        last = idx;
    }
    // The last control point must land on the final particle, so nothing is laid beyond the end of
    // the path.
    EXPECT_EQ(last, int(layout->particles.size()) - 1);
}

struct LengthCase {
    float length;
    float resolution;
    int expectParticles;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LengthCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << "length " << c.length << " at resolution " << c.resolution << " gives "
        << c.expectParticles << " particles";
}
class ParticleCount : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ParticleCount, SpacingIsThicknessTimesResolution) {
    auto p = GetParam();
    auto bp = Straight(p.length, 2, p.resolution);
    auto layout = bp->layout();
    EXPECT_EQ(int(layout->particles.size()), p.expectParticles);
    EXPECT_NEAR(layout->restLength, p.length, 1e-4f);
    // 0.1 is the default blueprint thickness; the points from Straight have thickness 1 and drop
    // out of the product.
    float spacing = 0.1f * p.resolution;
    // The spacing is an upper limit, not an exact link length: 1.05 split into 11 links gives
    // about 0.095 each.
    for (float l : layout->linkLengths) EXPECT_LE(l, spacing + 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ParticleCount,
                         ::testing::Values(LengthCase{1.0f, 1.0f, 11}, LengthCase{2.0f, 1.0f, 21},
                                           LengthCase{4.0f, 1.0f, 41}, LengthCase{1.0f, 0.5f, 21},
                                           LengthCase{0.05f, 1.0f, 2},
                                           LengthCase{1.05f, 1.0f, 12}));

TEST(Blueprint, LongerPathHasProportionallyMoreParticles) {
    auto a = Straight(3.0f, 4)->layout()->particles.size();
    auto b = Straight(6.0f, 4)->layout()->particles.size();
    // Subtracting one turns particles into links, the quantity that scales with length: about 30
    // against 60 here. The raw counts, 31 and 61, would give a ratio of 1.97.
    EXPECT_NEAR(double(b - 1) / double(a - 1), 2.0, 0.05);
}

TEST(Blueprint, EditsWaitForFlush) {
    auto bp = Straight(1.0f, 2);
    auto before = bp->layout();
    uint64_t v = bp->version();
    Add(*bp, {2, 0, 0}, "more");
    EXPECT_TRUE(bp->path.dirty());
    // This compares pointers, so before the flush the very same layout object must still be handed
    // out.
    EXPECT_EQ(bp->layout(), before);
    EXPECT_EQ(bp->version(), v);
    bp->path.FlushEvents();
    EXPECT_FALSE(bp->path.dirty());
    EXPECT_GT(bp->version(), v);
    EXPECT_NEAR(bp->layout()->restLength, 2.0f, 1e-4f);
    // The old layout is untouched: a rope built from it keeps a consistent picture.
    EXPECT_NEAR(before->restLength, 1.0f, 1e-4f);
}

TEST(Blueprint, CoincidentPointsShareOneParticle) {
    // A path closed back onto its start with no stroke in between: "Start" and "End" at once.
    auto bp = std::make_shared<RopeBlueprint>();
    Add(*bp, {0, 0, 0}, "Start");
    Add(*bp, {0, 0, 0}, "End");
    bp->path.FlushEvents();
    auto layout = bp->layout();
    EXPECT_EQ(layout->particles.size(), 1u);
    EXPECT_TRUE(layout->linkLengths.empty());
    // Both groups resolve to the single particle, so attaching through either name holds the same
    // spot.
    EXPECT_EQ(layout->ParticleOf(bp->groups()[0].get()), 0);
    EXPECT_EQ(layout->ParticleOf(bp->groups()[1].get()), 0);
}

TEST(Blueprint, NoLinkHasZeroRestLength) {
    auto bp = std::make_shared<RopeBlueprint>();
    // The second and fourth steps along this path have no length. What remains is two unit spans,
    // hence the rest length of 2.
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(1, 1, 0), Vec3(1, 1, 0)})
        Add(*bp, p);
    bp->path.FlushEvents();
    for (float l : bp->layout()->linkLengths) EXPECT_GT(l, 1e-5f);
    EXPECT_NEAR(bp->layout()->restLength, 2.0f, 1e-4f);
}

TEST(Blueprint, RemoveControlPointEmptiesItsGroup) {
    auto bp = Straight(2.0f, 3);
    // Holding the group pointer lets the test look at the group after the blueprint has dropped
    // it.
    auto removed = bp->groups()[2];
    // The group is emptied and detached at once, but the layout keeps the old particles until the
    // flush below.
    bp->path.RemoveControlPoint(int(bp->groups().size()) - 1);
    EXPECT_EQ(bp->groups().size(), 2u);
    EXPECT_TRUE(removed->particleIndices.empty());
    EXPECT_EQ(removed->blueprint(), nullptr);
    bp->path.FlushEvents();
    // -1 is the answer for a group that has no particle in this layout.
    EXPECT_EQ(bp->layout()->ParticleOf(removed.get()), -1);
    EXPECT_NEAR(bp->layout()->restLength, 1.0f, 1e-4f);
}

TEST(Blueprint, BadEditsAreLoggedAndIgnored) {
    auto bp = Straight(1.0f, 2);
    // The counter is a running total, so the test compares against a starting value. Four bad
    // edits follow, two indices outside the path and two non-finite positions, and each must add
    // exactly one problem.
    int problems = engine::Log::ProblemCount();
    bp->path.RemoveControlPoint(5);
    bp->path.RemoveControlPoint(-1);
    Add(*bp, {std::numeric_limits<float>::quiet_NaN(), 0, 0}, "nan");
    Add(*bp, {std::numeric_limits<float>::infinity(), 0, 0}, "inf");
    EXPECT_EQ(engine::Log::ProblemCount(), problems + 4);
    EXPECT_EQ(bp->path.ControlPointCount(), 2);
    EXPECT_EQ(bp->groups().size(), 2u);
}

TEST(Blueprint, NonPositiveMassAndThicknessFallBack) {
    auto bp = std::make_shared<RopeBlueprint>();
    // Mass 0 and thickness -1 are both replaced by 1 in the stored point, so the layout never sees
    // them.
    bp->path.AddControlPoint({0, 0, 0}, {}, {}, {0, 1, 0}, 0, 0.1f, -1, rope::kFilterDefault,
                             {1, 1, 1, 1}, "a");
    Add(*bp, {1, 0, 0});
    bp->path.FlushEvents();
    EXPECT_FLOAT_EQ(bp->path.points()[0].mass, 1.0f);
    EXPECT_FLOAT_EQ(bp->path.points()[0].thickness, 1.0f);
    for (auto& p : bp->layout()->particles) EXPECT_GT(p.mass, 0.0f);
}

TEST(Blueprint, ClearEmptiesPathAndGroups) {
    auto bp = Straight(1.0f, 3);
    auto g = bp->groups()[0];
    bp->path.Clear();
    // Points and groups go immediately; the empty layout with zero rest length comes only with the
    // flush.
    EXPECT_EQ(bp->path.ControlPointCount(), 0);
    EXPECT_TRUE(bp->groups().empty());
    EXPECT_TRUE(g->particleIndices.empty());
    bp->path.FlushEvents();
    EXPECT_TRUE(bp->layout()->particles.empty());
    EXPECT_FLOAT_EQ(bp->layout()->restLength, 0.0f);
}

TEST(Blueprint, HugePathIsLaidWiderNotUnbounded) {
    // At the usual 0.1 spacing this would take about ten million particles. The lower bound below
    // rules out simply laying a handful: the spacing must widen just enough to fit the limit.
    auto bp = Straight(1e6f, 2);
    EXPECT_LE(int(bp->layout()->particles.size()), RopeBlueprint::kMaxParticles);
    EXPECT_GT(int(bp->layout()->particles.size()), RopeBlueprint::kMaxParticles / 2);
}

TEST(Blueprint, TangentsBendTheSpan) {
    auto bp = std::make_shared<RopeBlueprint>();
    // Tangents are offsets from their own point, so the handles sit at (0,1) and (1,1). Halfway
    // along, the curve's height is 3/8 + 3/8 = 0.75.
    bp->path.AddControlPoint({0, 0, 0}, {}, {0, 1, 0}, {0, 1, 0}, 1, 0.1f, 1, rope::kFilterDefault,
                             {1, 1, 1, 1}, "a");
    bp->path.AddControlPoint({1, 0, 0}, {0, 1, 0}, {}, {0, 1, 0}, 1, 0.1f, 1, rope::kFilterDefault,
                             {1, 1, 1, 1}, "b");
    bp->path.FlushEvents();
    auto layout = bp->layout();
    EXPECT_GT(layout->restLength, 1.2f);  // an arch, longer than the chord
    float top = 0;
    for (auto& p : layout->particles) top = std::max(top, p.position.y);
    EXPECT_NEAR(top, 0.75f, 0.02f);  // the Bézier's apex with both handles at height 1
    // Still evenly spaced along the arc.
    for (float l : layout->linkLengths) EXPECT_NEAR(l, layout->linkLengths[0], 2e-3f);
}

TEST(Blueprint, ThicknessSetsRadiusAndFilterIsKept) {
    auto bp = std::make_shared<RopeBlueprint>();
    bp->thickness = 0.2f;
    bp->path.AddControlPoint({0, 0, 0}, {}, {}, {0, 1, 0}, 2, 0.1f, 1.5f,
                             rope::MakeFilter(0x00FF, 3), {1, 0, 0, 1}, "a");
    bp->path.AddControlPoint({3, 0, 0}, {}, {}, {0, 1, 0}, 4, 0.1f, 1.5f,
                             rope::MakeFilter(0x00FF, 3), {1, 0, 0, 1}, "b");
    bp->path.FlushEvents();
    auto layout = bp->layout();
    EXPECT_EQ(layout->particles.size(), 11u);  // spacing 0.2 × 1.5 × 1 = 0.3
    EXPECT_FLOAT_EQ(layout->particles[0].radius, 0.3f);
    EXPECT_FLOAT_EQ(layout->particles[0].mass, 2.0f);
    EXPECT_FLOAT_EQ(layout->particles.back().mass, 4.0f);
    // Particle 5 lies halfway between the two control points, so this shows the filter reaching
    // the particles in between and not just the ends.
    EXPECT_EQ(rope::FilterMask(layout->particles[5].filter), 0x00FFu);
    EXPECT_EQ(rope::FilterCategoryBits(layout->particles[5].filter), 1u << 3);
}

TEST(Filter, Layout) {
    // The mask fills the upper 16 bits and the category is stored as a single set bit in the lower
    // 16. Mask 5 with category 2 therefore gives 0x0005 above and 1 << 2 = 4 below.
    EXPECT_EQ(rope::MakeFilter(0xFFFF, 0), 0xFFFF0001u);
    EXPECT_EQ(rope::FilterMask(0xFFFF0001u), 0xFFFFu);
    EXPECT_EQ(rope::FilterCategoryBits(0xFFFF0001u), 1u);
    EXPECT_EQ(rope::MakeFilter(0x0005, 2), 0x00050004u);
}
