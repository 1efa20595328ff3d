// The engine demo scene: builds headless and windowed, answers a press with a burst and a
// click sound, and draws something.
#ifdef LINESWORD_TEST_DEMO
#include <gtest/gtest.h>

#include "app/demo/demo_scene.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/install_audio.h"
#include "engine/input/input.h"
#include "render_fixture.h"

using namespace engine;

namespace {

void PrepareAudio() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    InstallAudio();
}

class DemoHeadless : public rtest::Headless {
  protected:
    void SetUp() override {
        PrepareAudio();
        rtest::Headless::SetUp();
    }
};

TEST_F(DemoHeadless, APressBurstsAndClicks) {
    int before = Log::ProblemCount();
    BuildDemoScene();
    engine.RunFrames(3);
    EXPECT_EQ(Log::ProblemCount(), before);
    ASSERT_TRUE(GameObject::Find("Main Camera"));
    auto* burst = GameObject::Find("Burst")->GetComponent<ParticleSystem>();
    auto* click = GameObject::Find("Demo")->GetComponent<AudioSource>();
    ASSERT_TRUE(burst && click);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_TRUE(click->clip);

    Input::Get().Inject(InputEvent::Pointer(InputEventType::Down, {270, 480}));
    engine.RunFrames(2);
    Input::Get().Inject(InputEvent::Pointer(InputEventType::Up, {270, 480}));
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_GT(burst->particleCount(), 30);
    EXPECT_TRUE(click->isPlaying());
    // The burst sits where the press points, on the plane z = 0.
    EXPECT_NEAR(burst->transform()->position().z, 0, 1e-3f);
    Vec3 s = Camera::main()->WorldToScreenPoint(burst->transform()->position());
    EXPECT_NEAR(s.x, 270, 0.5f);
    EXPECT_NEAR(s.y, 480, 0.5f);
    EXPECT_EQ(GameObject::Find("Counter")->GetComponent<WorldText>()->text(), "presses: 1");
}

class DemoWindowed : public rtest::WithGl {
  protected:
    void SetUp() override {
        PrepareAudio();
        width = 108;
        height = 192;
        rtest::WithGl::SetUp();
    }
};

TEST_F(DemoWindowed, DrawsShapesTextAndParticles) {
    BuildDemoScene();
    engine.RunFrames(5);
    const RenderStats& st = RenderService::Get().lastFrameStats();
    EXPECT_GE(st.drawCalls + st.instanced, 10);  // draws that went out, merged ones included
    auto px = Screen();
    ASSERT_FALSE(px.empty());
    // Not just the clear colour: many distinct pixels.
    int differing = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        if (std::abs(int(px[i]) - 28) + std::abs(int(px[i + 1]) - 33) +
                std::abs(int(px[i + 2]) - 48) >
            30)
            ++differing;
    EXPECT_GT(differing, 108 * 192 / 5);
}

}  // namespace
#endif
