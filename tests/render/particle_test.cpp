// Particle systems driven by real engine frames (1/100 s each), headless.
#include <gtest/gtest.h>

#include "render_fixture.h"

using namespace engine;

namespace {

// Runs particle systems through whole engine frames and checks particle counts, clock and play
// state along the way. Most tests take a system from Make, change a few settings, call Play, run
// frames and then read the result; the copy test builds its own template instead. Unless a test
// says otherwise, a system is a one-shot of 1 s with one burst of 20 at time 0, no steady rate and
// a lifetime of 0.5 s, so expected counts can be worked out by hand.
class Particles : public rtest::Headless {
  protected:
    ParticleSystem* Make(bool playOnAwake = false) {
        GameObject* g = GameObject::Create("Fx");
        g->SetActive(false);  // configured before it wakes
        auto* p = g->AddComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->loop = false;
        p->duration = 1;
        p->rateOverTime = 0;
        p->startLifetime = 0.5f;
        p->startSpeed = 1;
        p->bursts = {{0, 20, 1, 0.01f}};
        g->SetActive(true);
        return p;
    }
};

TEST_F(Particles, BurstThenDieOutThenStop) {
    ParticleSystem* p = Make();
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    // The burst is due at time 0, so the first frame already brings out all 20.
    engine.RunFrames(1);
    EXPECT_EQ(p->particleCount(), 20);
    engine.RunFrames(60);  // 0.61 s: past the lifetime
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isPlaying());  // the one-shot runs to its duration
    // 1 + 60 + 45 frames make 1.06 s, just past the duration of 1 s with no particle left alive.
    engine.RunFrames(45);
    EXPECT_FALSE(p->isPlaying()) << p->time() << " " << p->particleCount();
    EXPECT_TRUE(p->isStopped());
}

TEST_F(Particles, PlayOnAPlayingSystemKeepsPlaying) {
    ParticleSystem* p = Make();
    p->Play();
    // 0.3 s is short of the 0.5 s lifetime, so the first burst is still alive for the counts
    // below.
    engine.RunFrames(30);
    float t = p->time();
    EXPECT_GT(t, 0.25f);
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FLOAT_EQ(p->time(), t);  // not restarted
    engine.RunFrames(1);
    EXPECT_EQ(p->particleCount(), 20 - 0);  // no second burst
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_GT(p->particleCount(), 0);  // stopping lets them die out
    p->Play();                         // after Stop: from the start, bursting again
    EXPECT_FLOAT_EQ(p->time(), 0.0f);
    engine.RunFrames(1);
    // The 20 of the first burst, now about 0.32 s old, plus 20 from the restart.
    EXPECT_EQ(p->particleCount(), 40);
    p->Stop(true, true);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(Particles, RateEmitsPerSecondAndLoopsBurstOncePerCycle) {
    ParticleSystem* p = Make();
    p->loop = true;
    p->duration = 0.5f;
    p->rateOverTime = 40;
    // Outlives the run, so the count equals everything emitted.
    p->startLifetime = 10;
    p->bursts = {{0.1f, 5, 1, 0.01f}};
    p->Play();
    engine.RunFrames(100);  // one second: 40 from the rate, two cycles of 5 from the burst
    // The burst falls at 0.1 s and 0.6 s. One particle of slack covers an emission that lands on a
    // frame boundary.
    EXPECT_NEAR(p->particleCount(), 50, 1);
}

TEST_F(Particles, GravityAndStartColorAndColorOverLife) {
    ParticleSystem* p = Make();
    // No speed of its own, so all motion comes from gravity.
    p->startSpeed = 0;
    p->gravityModifier = 1;
    p->startColor = {1, 0, 0, 1};
    p->colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    p->simulationSpace = SimulationSpace::World;
    p->Play();
    engine.RunFrames(26);  // 0.25 s of life
    ASSERT_GT(p->particleCount(), 0);
    const Particle& q = p->particles()[0];
    // With gravity at 9.81, 0.25 s gives a fall of about 0.31 and a speed of about 2.45; the
    // bounds leave room for the stepping.
    EXPECT_LT(q.position.y, -0.2f);
    EXPECT_LT(q.velocity.y, -2.0f);
    Color c = p->ColorOf(q);
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.g, 0);
    // Start colour times the colour over life: at 0.25 s of 0.5 s the gradient's alpha is halfway
    // from 1 to 0.
    EXPECT_NEAR(c.a, 0.5f, 0.03f);
    // A new colour applies to particles born after it.
    p->startColor = {0, 0, 1, 1};
    p->Emit(1);
    EXPECT_EQ(p->particles().back().color, Color(0, 0, 1, 1));
}

TEST_F(Particles, PlayOnAwakeStartsCopiesAndChildrenPlayTogether) {
    GameObject* tmpl = GameObject::Create("Splash");
    auto* root = tmpl->AddComponent<ParticleSystem>();
    root->loop = false;
    root->bursts = {{0, 3, 1, 0.01f}};
    root->rateOverTime = 0;
    GameObject* child = GameObject::Create("Drops", tmpl->transform());
    auto* sub = child->AddComponent<ParticleSystem>();
    // Keeps the child silent on waking, so only the parent's Play can start it.
    sub->playOnAwake = false;
    sub->rateOverTime = 0;
    sub->bursts = {{0, 4, 1, 0.01f}};
    tmpl->SetActive(false);

    GameObject* copy = Instantiate(tmpl);
    copy->SetActive(true);
    auto* p = copy->GetComponent<ParticleSystem>();
    auto* s = copy->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FALSE(s->isPlaying());
    p->Play();  // children too
    EXPECT_TRUE(s->isPlaying());
    engine.RunFrames(1);
    // Still 3, not 6: the root was already playing, so the second Play only started the child.
    EXPECT_EQ(p->particleCount(), 3);
    EXPECT_EQ(s->particleCount(), 4);
    EXPECT_EQ(root->particleCount(), 0);  // the template stays untouched
}

TEST_F(Particles, SameSeedSameParticles) {
    auto run = [&] {
        // Seeded before Make, so draws made during set-up repeat as well.
        Random::InitState(42);
        ParticleSystem* p = Make();
        p->startSpeed = MinMaxFloat(1, 3);
        p->shape = ParticleShape::Cone;
        p->Play();
        engine.RunFrames(10);
        std::vector<glm::vec3> pos;
        for (auto& q : p->particles()) pos.push_back(q.position);
        // The first system must be gone before the second run, or it would go on simulating beside
        // it.
        DestroyImmediate(p->gameObject());
        return pos;
    };
    auto a = run(), b = run();
    // Checked first, since two empty runs would also compare equal.
    ASSERT_EQ(a.size(), 20u);
    EXPECT_EQ(a, b);
}

TEST_F(Particles, BadSettingsAreClamped) {
    ParticleSystem* p = Make();
    p->maxParticles = 5;
    p->Play();
    engine.RunFrames(1);
    EXPECT_EQ(p->particleCount(), 5);
    // A negative count and a NaN or negative time step must neither add nor remove particles.
    p->Emit(-3);
    p->Simulate(std::nanf(""));
    p->Simulate(-1);
    EXPECT_EQ(p->particleCount(), 5);
}

TEST_F(Particles, PausedAndInactiveSystemsDoNotAdvance) {
    ParticleSystem* p = Make();
    p->Play();
    engine.RunFrames(2);
    float t = p->time();
    p->Pause();
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(p->time(), t);
    p->Play();  // resumes
    engine.RunFrames(1);
    EXPECT_GT(p->time(), t);
    t = p->time();
    p->gameObject()->SetActive(false);
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(p->time(), t);
}

}  // namespace
