/*
 * Drives audio sources through play, pause, loop, disable and destroy, and compares their reported
 * state with exact frame counts. RunFrames advances the engine in steps of 1/100 s, so a clip's
 * seconds turn into frames, and the length tests look both at the last frame that still plays and
 * at the one where playback ends. MakeSource gives a source that waits for Play; tests of the
 * automatic start build theirs by hand or from a template.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/json_fields.h"
#include "tests/audio/audio_env.h"

using namespace engine;

namespace {

class Playback : public test::AudioTest {};

// Headless frames are 1/100 s: a 2 s clip started before frame 1 plays through frame 199
// and has ended in the audio pass of frame 200.
TEST_F(Playback, ClipEndsAfterItsLengthUnderTheDummyDriver) {
    AudioSource* s = MakeSource("Audios/test_tone_2s");
    ASSERT_NE(s->clip, nullptr);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    E().RunFrames(199);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 1.99f, 1e-4f);
    E().RunFrames(1);
    EXPECT_FALSE(s->isPlaying());
    // A source that has ended reports position 0, not the clip's length.
    EXPECT_EQ(s->time(), 0.0f);
}

// A script that starts its sound inside Update, as game code does.
class PlayInUpdate : public Script {
  public:
    ENGINE_COMPONENT(PlayInUpdate)
    int atFrame = 3;
    // The frame count passes atFrame once, so the sound starts a single time. The object must also
    // carry an AudioSource, as the result of GetSource is used unchecked.
    void Update() override {
        if (Time::frameCount() == atFrame) GetSource()->Play();
    }
    AudioSource* GetSource() const { return gameObject()->GetComponent<AudioSource>(); }
};

// The audio pass of frame 3 does not advance a sound started in that frame's Update, so the
// position is still 0 afterwards. The next 199 frames bring it to 1.99 s, and the 200th ends it,
// in frame 203.
TEST_F(Playback, PlayDuringAFrameCountsFromTheNextFrame) {
    AudioSource* s = MakeSource("Audios/test_tone_2s");
    s->gameObject()->AddComponent<PlayInUpdate>();
    E().RunFrames(3);  // frame 3 starts it
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    E().RunFrames(199);
    EXPECT_TRUE(s->isPlaying());
    E().RunFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Playback, LoopingSourceStaysPlayingAndWraps) {
    AudioSource* s = MakeSource("Audios/test_click", /*loop=*/true);
    s->Play();
    E().RunFrames(510);  // 5.1 s of a 0.25 s clip
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.25f);
    // 5.1 s is twenty full rounds of 0.25 s, which make 5.0 s, plus 0.1 s into the next.
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Playback, PlayAgainRestartsFromTheBeginning) {
    AudioSource* s = MakeSource("Audios/test_tone_2s");
    s->Play();
    E().RunFrames(150);
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    // Without a restart the clip would end 50 frames after the second Play, at 2 s; still playing
    // after 199 shows that it began again.
    E().RunFrames(199);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(Playback, PauseFreezesPositionAndUnPauseResumes) {
    AudioSource* s = MakeSource("Audios/test_tone_2s");
    s->Play();
    E().RunFrames(50);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // The pause outlasts the whole clip, so a position that kept running would show. The remaining
    // 1.5 s then take 150 frames after UnPause.
    E().RunFrames(300);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->UnPause();
    E().RunFrames(149);
    EXPECT_TRUE(s->isPlaying());
    E().RunFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Playback, PitchScalesTheLength) {
    AudioSource* s = MakeSource("Audios/test_tone_2s");
    // At double pitch the 2 s clip lasts 1 s, which is 100 frames.
    s->pitch = 2.0f;
    s->Play();
    E().RunFrames(99);
    EXPECT_TRUE(s->isPlaying());
    E().RunFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

// Audio keeps wall-clock pace: a slow-motion or paused game does not stretch a sound.
TEST_F(Playback, AdvancesInUnscaledTime) {
    AudioSource* s = MakeSource("Audios/test_click");
    Time::SetTimeScale(0.0f);
    s->Play();
    // With the time scale at 0 scaled time stands still, yet 25 frames of 0.01 s use up the 0.25 s
    // clip.
    E().RunFrames(25);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Playback, DisablingTheObjectStopsIt) {
    AudioSource* s = MakeSource("Audios/test_tone_2s");
    s->Play();
    E().RunFrames(10);
    s->gameObject()->SetActive(false);
    // Asked without running a frame: the deactivation itself stops the sound.
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // refused while disabled, with one line
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Playback, PlayOnAwakeStartsWhenEnabledWithAClip) {
    auto clip = Resources::Load<AudioClip>("Audios/test_click");
    auto* tmpl = GameObject::Create("tmpl");
    // Inactive while it is built, so that the clip is in place before the source is first enabled.
    // playOnAwake is left at its default, which starts the sound on activation.
    tmpl->SetActive(false);
    auto* src = tmpl->AddComponent<AudioSource>();
    src->clip = clip;
    EXPECT_FALSE(src->isPlaying());
    tmpl->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    // A copy gets the fields but its own playback, started by its own enable.
    E().RunFrames(10);
    GameObject* copy = Instantiate(tmpl);
    auto* cs = copy->GetComponent<AudioSource>();
    EXPECT_TRUE(cs->isPlaying());
    EXPECT_EQ(cs->time(), 0.0f);
    EXPECT_NEAR(src->time(), 0.1f, 1e-4f);
}

TEST_F(Playback, NoClipDoesNothing) {
    auto* g = GameObject::Create("empty");
    auto* s = g->AddComponent<AudioSource>();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Playback, SwappingTheClipStopsTheOldOne) {
    AudioSource* s = MakeSource("Audios/test_tone_2s");
    s->Play();
    s->clip = Resources::Load<AudioClip>("Audios/test_click");
    // Nobody calls Stop here; one frame after the assignment is enough for the source to drop the
    // old playback.
    E().RunFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Playback, SilentClipStillTracksItsLength) {
    auto* g = GameObject::Create("silent");
    auto* s = g->AddComponent<AudioSource>();
    // Built from a name and a length alone, so the end has to come from the length: 0.5 s is 50
    // frames.
    s->clip = std::make_shared<AudioClip>("silent", 0.5f);
    s->Play();
    E().RunFrames(49);
    EXPECT_TRUE(s->isPlaying());
    E().RunFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Playback, ManySourcesAtOnceAllPlay) {
    std::vector<AudioSource*> sources;
    // Far more than the eight channels SDL_mixer opens by default, so sources must keep their
    // playing state however many there are.
    for (int i = 0; i < 70; ++i) {
        sources.push_back(MakeSource("Audios/test_tone_2s"));
        sources.back()->Play();
    }
    E().RunFrames(10);
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioSystem::Get().activeSourceCount(), 70u);
}

TEST_F(Playback, GlobalMuteAndVolumeLeavePlaybackStateAlone) {
    AudioSource* s = MakeSource("Audios/test_click");
    AudioSystem::SetMute(true);
    // Volume is clamped to the range 0 to 1: 7 becomes 1 and -1 becomes 0.
    AudioSystem::SetVolume(7.0f);
    EXPECT_TRUE(AudioSystem::mute());
    EXPECT_EQ(AudioSystem::volume(), 1.0f);
    AudioSystem::SetVolume(-1.0f);
    EXPECT_EQ(AudioSystem::volume(), 0.0f);
    s->Play();
    E().RunFrames(10);
    EXPECT_TRUE(s->isPlaying());
    AudioSystem::SetMute(false);
    EXPECT_FALSE(AudioSystem::mute());
}

TEST_F(Playback, DestroyingAPlayingObjectIsClean) {
    // Looping, so the sound cannot end by itself and the count can reach 0 only through the
    // destruction.
    AudioSource* s = MakeSource("Audios/test_tone_2s", true);
    s->Play();
    E().RunFrames(2);
    Destroy(s->gameObject());
    E().RunFrames(2);
    EXPECT_EQ(AudioSystem::Get().activeSourceCount(), 0u);
}

TEST_F(Playback, TemplateJsonBuildsASource) {
    Json j = Json::parse(R"({"name": "fx", "components": [
        {"type": "AudioSource", "clip": "Audios/test_click", "loop": true, "volume": 0.5},
        {"type": "AudioListener"}]})");
    FieldContext ctx;
    ctx.file = "inline";
    // Field problems are gathered in ctx, so ctx.ok is checked as well as the returned pointer.
    GameObject* tmpl = Resources::BuildTree(j, nullptr, true, ctx);
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(ctx.ok);
    GameObject* g = Instantiate(tmpl);
    auto* s = g->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->volume, 0.5f);
    ASSERT_NE(s->clip, nullptr);
    EXPECT_TRUE(s->isPlaying());  // playOnAwake
    // The current listener is the clone's component, not the template's.
    EXPECT_EQ(AudioSystem::Get().listener(), g->GetComponent<AudioListener>());
}

}  // namespace
