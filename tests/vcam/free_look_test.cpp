/*
 * Checks how a look axis turns input into an angle, and how FreeLook applies that angle to a
 * camera's transform. The axis cases call Apply once without an engine. The last test runs one
 * engine frame at a time, first without an orbit target and then with one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "vcam/free_look.h"
#include "vcam/virtual_camera.h"

using namespace engine;

namespace {

struct AxisCase {
    const char* name;
    vcam::LookAxis axis;
    float expected;
};
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.name;
}

class FreeLookAxis : public ::testing::TestWithParam<AxisCase> {};

// Apply adds input times degrees per unit to the value, then limits or wraps the result.
TEST_P(FreeLookAxis, TurnsByItsInputWithinItsRange) {
    vcam::LookAxis a = GetParam().axis;
    a.Apply();
    EXPECT_NEAR(a.value, GetParam().expected, 1e-4f);
}

// Traced sums: 10 + 2 × 5 = 20. 70 + 20 = 90 stops at 80. 170 + 20 = 190 wraps to -170, and -170 -
// 40 = -210 wraps to 150. An input that is not a number leaves the value at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeLookAxis,
    ::testing::Values(
        AxisCase{"plain", {.value = 10, .inputValue = 2, .degreesPerUnit = 5}, 20},
        AxisCase{
            "clamped_high",
            {.value = 70, .inputValue = 1, .degreesPerUnit = 20, .minValue = -80, .maxValue = 80},
            80},
        AxisCase{
            "clamped_low",
            {.value = -70, .inputValue = -1, .degreesPerUnit = 20, .minValue = -80, .maxValue = 80},
            -80},
        AxisCase{"wraps_past_the_top",
                 {.value = 170, .inputValue = 1, .degreesPerUnit = 20, .wrap = true},
                 -170},
        AxisCase{"wraps_past_the_bottom",
                 {.value = -170, .inputValue = -2, .degreesPerUnit = 20, .wrap = true},
                 150},
        AxisCase{"non_finite_input_ignored",
                 {.value = 5, .inputValue = std::nanf(""), .degreesPerUnit = 20},
                 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FreeLook, TurnsInPlaceOrSwingsAroundItsTarget) {
    Engine e;
    auto* go = GameObject::Create("Look");
    go->AddComponent<vcam::VirtualCamera>();
    auto* look = go->AddComponent<vcam::FreeLook>();
    look->xAxis.inputValue = 4.5f;  // 90° of yaw at 20° a unit
    e.RunFrames(1);
    // The input is added in each frame it is set, so it is cleared here to keep the yaw at 90°
    // through the second frame.
    look->xAxis.inputValue = 0;
    EXPECT_NEAR(glm::distance(go->transform()->forward(), Vec3(1, 0, 0)), 0, 1e-4f);
    EXPECT_EQ(go->transform()->position(), Vec3(0, 0, 0));

    auto* target = GameObject::Create("Target");
    target->transform()->SetPosition({0, 1, 5});
    // With a target the camera's position is worked out from the yaw it already has: target (0, 1,
    // 5) minus forward (1, 0, 0) times the radius 4 gives (-4, 1, 5).
    look->orbitTarget = target->transform();
    look->radius = 4;
    e.RunFrames(1);
    // Looking along +X at the target from 4 units before it.
    EXPECT_NEAR(glm::distance(go->transform()->position(), Vec3(-4, 1, 5)), 0, 1e-4f);
}

}  // namespace
