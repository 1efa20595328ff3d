#include <gtest/gtest.h>

#include <functional>

#include "engine/core/core.h"

using namespace engine;

namespace {

// Compares per component, so a failure shows which axis is off. The tolerance is absolute, not
// relative to the size of the values.
void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Euler, RoundTripsIntoZeroTo360) {
    // Angles come back wrapped, so -90 returns as 270 and 450 as 90. The X angles stay within 90
    // degrees of level (350 is -10), because a steeper one has a second, equal set of angles:
    // (100, 0, 0) is the same turn as (80, 180, 180).
    struct Row {
        Vec3 in, out;
    } rows[] = {
        {{0, 90, 0}, {0, 90, 0}},     {{0, -90, 0}, {0, 270, 0}},     {{0, 450, 0}, {0, 90, 0}},
        {{30, 0, 0}, {30, 0, 0}},     {{-30, 0, 0}, {330, 0, 0}},     {{0, 0, 45}, {0, 0, 45}},
        {{10, 20, 30}, {10, 20, 30}}, {{350, 200, 5}, {350, 200, 5}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (auto& r : rows) {
        Vec3 got = QuatToEuler(EulerToQuat(r.in));
        ExpectVec(got, r.out);
        for (int i = 0; i < 3; ++i) {
            // The tolerance above would accept -0.0005 for 0, so the lower bound is checked on its
            // own.
            EXPECT_GE(got[i], 0.0f);
            EXPECT_LT(got[i], 360.0f);
        }
    }
}

// Turning known vectors pins down sign and order, which a round trip cannot do: two conversions
// sharing the same wrong convention would still undo each other.
TEST(Euler, LeftHandedAxesAndZXYOrder) {
    // +90 about Y turns forward (+Z) into right (+X).
    ExpectVec(EulerToQuat({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    // +90 about X turns forward into down.
    ExpectVec(EulerToQuat({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});
    // Z applies first, then X, then Y: up through Z90 -> -X, X90 leaves it, Y90 -> +Z.
    ExpectVec(EulerToQuat({90, 90, 90}) * Vec3(0, 1, 0), {0, 0, 1});
}

TEST(TransformTest, SetParentKeepsWorldOrLocal) {
    Engine e;
    auto* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetEulerAngles({0, 90, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    auto* c = GameObject::Create("c");
    c->transform()->SetPosition({10, 0, 5});

    // The child sits 5 along world Z from the parent. Undoing the 90 degree turn makes that -5
    // along X, and dividing by the scale of 2 gives the local -2.5. The local scale becomes 0.5 so
    // that the world scale stays 1.
    c->transform()->SetParent(p->transform());  // world stays
    ExpectVec(c->transform()->position(), {10, 0, 5});
    ExpectVec(c->transform()->localPosition(), {-2.5f, 0, 0});
    ExpectVec(c->transform()->lossyScale(), {1, 1, 1});

    auto* d = GameObject::Create("d");
    d->transform()->SetLocalPosition({1, 0, 0});
    // Here the world position follows from the parent: (1, 0, 0) scaled by 2 is (2, 0, 0), turned
    // 90 degrees about Y it is (0, 0, -2), and the parent's position makes it (10, 0, -2).
    d->transform()->SetParent(p->transform(), false);  // local stays
    ExpectVec(d->transform()->localPosition(), {1, 0, 0});
    ExpectVec(d->transform()->position(), {10, 0, -2});
    ExpectVec(p->transform()->InverseTransformPoint(d->transform()->position()), {1, 0, 0});
}

// Same rotation: q and -q turn alike.
void ExpectRotation(Quat a, Quat b) {
    // The dot product is the cosine of half the angle between the two rotations, so 1e-5 lets
    // through a difference of about half a degree.
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-5f)
        << "rotations differ by " << glm::degrees(glm::angle(glm::normalize(a) * glm::inverse(b)))
        << " degrees";
}

// SetParent(p) keeps the child's world position, rotation and scale, from the scene root or
// from another parent, under rotated and non-uniformly scaled parents.
TEST(TransformTest, SetParentKeepsTheWorldPose) {
    struct Pose {
        Vec3 position, euler, scale;
    };
    // A non-uniform parent scale can shear a turned child, which position, rotation and scale
    // cannot express. The uneven rows avoid this: one child has the parent's own rotation, the
    // other turns about Y under a parent whose X and Z scales are equal.
    struct Row {
        const char* name;
        Pose from;   // the first parent (scale 0: none, the child starts at the root)
        Pose to;     // the new parent
        Pose child;  // world pose before the move
    } rows[] = {
        {"RootToRotatedScaled",
         {{}, {}, Vec3(0)},
         {{10, 0, 0}, {0, 90, 0}, {2, 2, 2}},
         {{10, 0, 5}, {10, 20, 30}, {1, 1, 1}}},
        {"RootToTiltedParent",
         {{}, {}, Vec3(0)},
         {{1, 2, 3}, {30, 45, 60}, {1, 1, 1}},
         {{-4, 0, 2}, {0, 90, 0}, {1, 2, 1}}},
        {"RootToNonUniformRotated",
         {{}, {}, Vec3(0)},
         {{0, 1, 0}, {0, 90, 0}, {2, 1, 0.5f}},
         {{3, 1, -2}, {0, 90, 0}, {1, 1, 1}}},
        {"RootToNonUniformTurnedAboutItsEvenAxis",
         {{}, {}, Vec3(0)},
         {{0, 0, 0}, {0, 0, 0}, {1, 3, 1}},
         {{2, 6, 2}, {0, 135, 0}, {2, 3, 2}}},
        {"RotatedParentToAnotherRotatedParent",
         {{5, 0, 0}, {0, 0, 40}, {1, 1, 1}},
         {{0, 0, 5}, {20, 200, 0}, {3, 3, 3}},
         {{1, 1, 1}, {15, 75, 5}, {1.5f, 1.5f, 1.5f}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Engine e;
        // Used for parents that sit at the root, where the local scale is also the world scale.
        auto place = [](Transform* t, const Pose& p) {
            t->SetPosition(p.position);
            t->SetEulerAngles(p.euler);
            t->SetLocalScale(p.scale);
        };
        Transform* child = GameObject::Create("child")->transform();
        if (r.from.scale != Vec3(0)) {
            Transform* from = GameObject::Create("from")->transform();
            place(from, r.from);
            child->SetParent(from);
        }
        // Set after the first SetParent and through the world setters, so the row's pose holds
        // whether or not there is a parent.
        child->SetPosition(r.child.position);
        child->SetRotation(EulerToQuat(r.child.euler));
        // Scale has a local setter here, so the wanted world scale is divided by the parent's, or
        // by 1 at the root.
        Vec3 ps = child->parent() ? child->parent()->lossyScale() : Vec3(1);
        child->SetLocalScale(r.child.scale / ps);
        Transform* to = GameObject::Create("to")->transform();
        // The new parent is placed before the child joins it, as moving it later would carry the
        // child along.
        place(to, r.to);

        child->SetParent(to);
        EXPECT_EQ(child->parent(), to);
        ExpectVec(child->position(), r.child.position);
        ExpectRotation(child->rotation(), EulerToQuat(r.child.euler));
        ExpectVec(child->lossyScale(), r.child.scale);
    }
}

// A world pose read once must follow every later change: of the object itself, of its parent
// or grandparent, of the parent it hangs from, and of a new parent made where a freed one was.
TEST(TransformTest, WorldPoseFollowsEveryChangeAfterARead) {
    Engine e;
    auto* g = GameObject::Create("g");
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c");
    p->transform()->SetParent(g->transform(), false);
    c->transform()->SetParent(p->transform(), false);
    c->transform()->SetLocalPosition({1, 0, 0});
    struct Step {
        const char* what;
        std::function<void()> change;
        Vec3 expected;  // c's world position after it
    } steps[] = {
        {"nothing", [] {}, {1, 0, 0}},
        {"grandparent moved",
         [&] {
             g->transform()->SetLocalPosition({0, 5, 0});
         },
         {1, 5, 0}},
        {"parent turned",
         [&] {
             p->transform()->SetLocalEulerAngles({0, 90, 0});
         },
         {0, 5, -1}},
        {"grandparent scaled",
         [&] {
             g->transform()->SetLocalScale({2, 2, 2});
         },
         {0, 5, -2}},
        {"own position",
         [&] {
             c->transform()->SetLocalPosition({0, 1, 0});
         },
         {0, 7, 0}},
        {"moved to the root, local kept",
         [&] { c->transform()->SetParent(nullptr, false); },
         {0, 1, 0}},
        {"back under the parent",
         [&] { c->transform()->SetParent(p->transform(), false); },
         {0, 7, 0}},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        ExpectVec(c->transform()->position(), s.expected);
        ExpectVec(c->transform()->TransformPoint({0, 0, 0}), s.expected);
    }
    // A parent freed and a new one made (perhaps at the same address) under which c is hung.
    c->transform()->SetParent(nullptr, false);
    DestroyImmediate(p);
    for (int i = 0; i < 8; ++i) {
        auto* q = GameObject::Create("q");
        q->transform()->SetLocalPosition({0, 0, float(i + 1)});
        c->transform()->SetParent(q->transform(), false);
        ExpectVec(c->transform()->position(), {0, 1, float(i + 1)});
        c->transform()->SetParent(nullptr, false);
        DestroyImmediate(q);
    }
}

TEST(TransformTest, RefusesNonFiniteValues) {
    Engine e;
    auto* g = GameObject::Create("g");
    g->transform()->SetPosition({1, 2, 3});
    // One bad component rejects the whole vector: the valid zeros for Y and Z are not taken over
    // either.
    g->transform()->SetPosition({NAN, 0, 0});
    ExpectVec(g->transform()->position(), {1, 2, 3});
}

TEST(TransformTest, LookAtPointsForwardAtTarget) {
    Engine e;
    auto* g = GameObject::Create("g");
    g->transform()->SetPosition({0, 0, 0});
    g->transform()->LookAt({5, 0, 5});
    ExpectVec(g->transform()->forward(), glm::normalize(Vec3(1, 0, 1)));
    // The target is level with the object, so turning toward it must add no tilt or roll.
    ExpectVec(g->transform()->up(), {0, 1, 0});
}

TEST(RandomTest, RangesAndDeterminism) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(Random::Range(0, 100));
    Random::InitState(42);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::Range(0, 100), first[i]);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        // The int range leaves out its upper end, while the float range below may return it.
        int v = Random::Range(-80, 80);
        EXPECT_GE(v, -80);
        EXPECT_LT(v, 80);
        sawMin |= v == -80;
        float f = Random::Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
    }
    // With 160 possible values and 2000 draws, missing -80 would be very unlikely, and the seed
    // set above makes the outcome the same on each run.
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An int range that is empty or reversed returns its first argument.
    EXPECT_EQ(Random::Range(5, 1), 5);
    std::vector<int> v{1, 2, 3, 4, 5, 6};
    Random::Shuffle(v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // Sorting shows that shuffling neither lost nor repeated an element; it does not check that
    // the order changed.
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// Float ranges keep to their ends, both included, whatever the draw: a value() of 1 used to
// land one float step past max for some ends.
TEST(RandomTest, FloatRangeStaysWithinItsEnds) {
    struct Row {
        uint32_t seed;
        float min, max;
        int draws;
    } rows[] = {
        {13432082, -2.1f, -0.3f, 1},  // its first value() is exactly 1
        {13432082, 0.3f, 2.1f, 1},   {13432082, -0.3f, -2.1f, 1}, {42, 1.5f, 2.5f, 5000},
        {7, -1e6f, 1e-3f, 5000},     {7, 0.1f, 0.1f, 10},
    };
    for (auto& r : rows) {
        Random::InitState(r.seed);
        // Ends may come in either order, as in the row from -0.3 to -2.1, so the bounds are sorted
        // before comparing.
        const float lo = std::min(r.min, r.max), hi = std::max(r.min, r.max);
        for (int i = 0; i < r.draws; ++i) {
            float f = Random::Range(r.min, r.max);
            // No tolerance, because an overshoot of a single float step is what this has to catch.
            ASSERT_GE(f, lo) << "seed " << r.seed << " draw " << i;
            ASSERT_LE(f, hi) << "seed " << r.seed << " draw " << i;
        }
    }
    // Inside the ends the sequence is the plain min + (max - min) * value(): recorded runs
    // replay the same numbers.
    Random::InitState(99);
    std::vector<float> values;
    for (int i = 0; i < 64; ++i) values.push_back(Random::value());
    Random::InitState(99);
    // Each Range call must use exactly one draw, or the values would fall out of step. The width
    // is 5 - (-3) = 8, so a draw of 0.25 gives -1.
    for (float v : values) EXPECT_EQ(Random::Range(-3.0f, 5.0f), -3.0f + 8.0f * v);
}

}  // namespace
