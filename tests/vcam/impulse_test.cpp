/*
 * Covers camera shake from the pure maths up to the view on screen. The first tests call the
 * envelope, signal and falloff directly. The later ones send an impulse from a source and let
 * engine frames carry it to a listener, which sits on the brain, on a virtual camera or on a plain
 * object. Impulses in flight are held by the shared ImpulseManager, whose count shows whether any
 * are left.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "vcam/camera_brain.h"
#include "vcam/impulse.h"
#include "vcam/virtual_camera.h"

using namespace engine;
using namespace vcam;

struct EnvelopeCase {
    float age, expect;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os) {
    *os << "age " << c.age << " gives " << c.expect;
}
class Envelope : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(Envelope, AttackSustainDecay) {
    ImpulseDefinition d;
    d.attackTime = 0.1f;
    d.sustainTime = 0.2f;
    d.decayTime = 0.4f;
    EXPECT_NEAR(d.Envelope(GetParam().age), GetParam().expect, 1e-5f);
}

// The phases end at 0.1, 0.3 and 0.7 s. Age 0.05 is half the attack, 0.25 lies in the sustain, and
// 0.5 is 0.2 s into the 0.4 s decay, so half is left. A negative age and any age from 0.7 on give
// 0.
INSTANTIATE_TEST_SUITE_P(Ages, Envelope,
                         ::testing::Values(EnvelopeCase{-1, 0}, EnvelopeCase{0, 0},
                                           EnvelopeCase{0.05f, 0.5f}, EnvelopeCase{0.1f, 1},
                                           EnvelopeCase{0.25f, 1}, EnvelopeCase{0.5f, 0.5f},
                                           EnvelopeCase{0.7f, 0}, EnvelopeCase{5, 0}));

// The end is exclusive: an age of exactly duration() already gives nothing. A zero velocity gives
// no signal at any strength of the envelope.
TEST(Impulse, SignalIsZeroOutsideTheEnvelope) {
    ImpulseDefinition d;
    EXPECT_EQ(ImpulseSignal(d, {0, -1, 0}, d.duration()), Vec3(0.0f));
    EXPECT_EQ(ImpulseSignal(d, {0, -1, 0}, -0.1f), Vec3(0.0f));
    EXPECT_EQ(ImpulseSignal(d, {0, 0, 0}, 0.1f), Vec3(0.0f));
}

TEST(Impulse, FalloffWithDistance) {
    ImpulseDefinition d;
    d.impactRadius = 1;
    d.dissipationDistance = 2;
    EXPECT_FLOAT_EQ(d.Falloff(0.5f), 1.0f);
    // Distance 2 is 1 past the impact radius, half of the dissipation distance, and (1 - 0.5)² =
    // 0.25. Strength is full inside the radius and zero at 1 + 2 = 3.
    EXPECT_FLOAT_EQ(d.Falloff(2.0f), 0.25f);
    EXPECT_FLOAT_EQ(d.Falloff(3.0f), 0.0f);
}

TEST(Impulse, ShakeOnTheBrainDecaysToZero) {
    Engine e;
    auto* cam = GameObject::Create("Cam")->AddComponent<VirtualCamera>();
    cam->transform()->SetPosition({1, 2, -10});
    auto* brainObj = GameObject::Create("Main Camera");
    auto* brain = brainObj->AddComponent<CameraBrain>();
    brainObj->AddComponent<ImpulseListener>();
    auto* source = GameObject::Create("Rig")->AddComponent<ImpulseSource>();
    // This frame puts the brain on the camera's pose before any impulse exists, which gives the
    // rest position to return to.
    e.Frame(0.01);
    ASSERT_EQ(brainObj->transform()->position(), Vec3(1, 2, -10));

    source->GenerateImpulse(1.0f);
    float maxShake = 0;
    int frames = 0;
    float duration = source->impulseDefinition.duration();
    // Running 0.1 s past the duration gives the impulse time to expire and leave the manager.
    for (float t = 0; t < duration + 0.1f; t += 0.01f, ++frames) {
        e.Frame(0.01);
        // The output state holds the blended pose without the shake, since the listener sits on
        // the brain's object and moves only its transform. The distance between the two is the
        // shake alone.
        maxShake = std::max(maxShake, glm::distance(brainObj->transform()->position(),
                                                    brain->outputState().position));
    }
    EXPECT_GT(maxShake, 0.05f);
    // Over: the view is exactly back and nothing is left in flight.
    EXPECT_EQ(brainObj->transform()->position(), Vec3(1, 2, -10));
    EXPECT_EQ(ImpulseManager::Get().activeCount(), 0);
    // The camera's own transform never shook.
    EXPECT_EQ(cam->transform()->position(), Vec3(1, 2, -10));
}

TEST(Impulse, ListenerOnAVirtualCameraShakesOnlyThatView) {
    Engine e;
    auto* cam = GameObject::Create("Cam")->AddComponent<VirtualCamera>();
    cam->gameObject()->AddComponent<ImpulseListener>();
    auto* brainObj = GameObject::Create("Main Camera");
    brainObj->AddComponent<CameraBrain>();
    auto* source = GameObject::Create("Rig")->AddComponent<ImpulseSource>();
    e.Frame(0.01);
    // The listener is on the virtual camera here, so the shake reaches the brain's view through
    // that camera while the camera's own transform stays at the origin.
    source->GenerateImpulse({0, -1, 0});
    e.Frame(0.05);
    EXPECT_GT(glm::length(brainObj->transform()->position()), 0.0f);
    EXPECT_EQ(cam->transform()->position(), Vec3(0.0f));
}

TEST(Impulse, ChannelMaskFilters) {
    Engine e;
    auto* listener = GameObject::Create("L")->AddComponent<ImpulseListener>();
    listener->channelMask = 2;
    auto* source = GameObject::Create("S")->AddComponent<ImpulseSource>();
    source->impulseDefinition.channel = 1;
    source->GenerateImpulse(1.0f);
    e.Frame(0.05);
    EXPECT_EQ(listener->Offset(), Vec3(0.0f));
    // Channel 1 against mask 2 shares no bit, while mask 3 contains bit 1. No frame runs after
    // this change, so Offset applies the mask at the time it is called.
    listener->channelMask = 3;
    EXPECT_NE(listener->Offset(), Vec3(0.0f));
}

// The impulse has to be dropped before it reaches the manager, because a value that is not a
// number would spread into each position it is added to.
TEST(Impulse, NonFiniteVelocityIsRefused) {
    Engine e;
    auto* source = GameObject::Create("S")->AddComponent<ImpulseSource>();
    source->GenerateImpulse(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(ImpulseManager::Get().activeCount(), 0);
}
