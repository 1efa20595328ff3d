/*
 * Checks the easing curves by calling Evaluate directly, with no engine. A table pins single
 * points of the curves, and loops over the enum check the exact ends and the names. Separate tests
 * look at the shape between those points, where back curves leave the 0 to 1 range and elastic
 * ones must settle without a jump.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;
using engine::Evaluate;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Reference values of the standard curves (back overshoot 1.70158).
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.25f},           {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},           {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutQuad, 0.25f, 0.125f},       {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},          {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},     {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},        {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},        {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.75f, 0.984375f},   {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},      {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InExpo, 0.5f, 0.03125f},         {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},      {Ease::InOutCirc, 0.5f, 0.5f},
    {Ease::InBack, 0.5f, -0.0876975f},      {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutBack, 0.6f, 1.0993518f},      {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.5f, 0.5f},          {Ease::InOutBack, 0.75f, 1.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},       {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},     {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
    {Ease::InOutBounce, 0.25f, 0.1171875f}, {Ease::InOutBounce, 0.75f, 0.8828125f},
};

// The expected values are rounded decimals, so they are compared within 2e-5 rather than exactly.
TEST(Ease, KnownPoints) {
    for (const auto& c : kCases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-5f)
            << engine::EaseName(c.ease) << " at t=" << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // The loop covers the whole enum only while values run from 0 without gaps and InOutBounce
    // stays last; a curve added after it would go untested.
    for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
        Ease e = Ease(i);
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << engine::EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << engine::EaseName(e);
        EXPECT_EQ(Evaluate(e, -3.0f), 0.0f) << engine::EaseName(e);
        EXPECT_EQ(Evaluate(e, 7.0f), 1.0f) << engine::EaseName(e);
        // NaN has no place in the range and must come out as 0, like input before the start, so it
        // cannot spread into animated values.
        EXPECT_EQ(Evaluate(e, NAN), 0.0f) << engine::EaseName(e);
    }
}

TEST(Ease, DefaultIsQuadOutAndBackOvershootIsStandard) {
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
    EXPECT_FLOAT_EQ(engine::kBackOvershoot, 1.70158f);
}

TEST(Ease, BackOutOvershootsAndBackInDips) {
    float peak = 0, dip = 0;
    // The extremes fall on this grid of hundredths: OutBack peaks near t = 0.58 and InBack dips
    // near t = 0.42. A coarser step could miss them by more than the tolerance.
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.0f;
        peak = std::max(peak, Evaluate(Ease::OutBack, t));
        dip = std::min(dip, Evaluate(Ease::InBack, t));
    }
    // The 1.70158 constant is the one that gives a 10 % overshoot.
    EXPECT_NEAR(peak, 1.1f, 1e-3f);
    EXPECT_NEAR(dip, -0.1f, 1e-3f);
}

TEST(Ease, ElasticReachesItsEndSmoothly) {
    // No step just before the end: the last thousandth stays within a hair of 1.
    for (float t : {0.999f, 0.9995f, 0.9999f}) {
        // The elastic swing fades as 2^(-10t), about 0.00098 at t = 0.999, so the 1e-3 tolerance
        // is only just wide enough here.
        EXPECT_NEAR(Evaluate(Ease::OutElastic, t), 1.0f, 1e-3f) << t;
        EXPECT_NEAR(Evaluate(Ease::InOutElastic, t), 1.0f, 1e-3f) << t;
    }
    EXPECT_NEAR(Evaluate(Ease::InElastic, 0.001f), 0.0f, 1e-3f);
    // In-elastic near its end swings close to 1 from below and above, not a jump to 1.
    EXPECT_LT(std::fabs(Evaluate(Ease::InElastic, 0.9999f) - 1.0f), 0.01f);
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
        auto back = engine::EaseFromName(engine::EaseName(Ease(i)));
        // Stops the test on a missing name, since the next line dereferences the optional.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, Ease(i));
    }
    EXPECT_FALSE(engine::EaseFromName("Wobbly").has_value());
    EXPECT_EQ(engine::EaseName(Ease::OutBack), "OutBack");
}

}  // namespace
