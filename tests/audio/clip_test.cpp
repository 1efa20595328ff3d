/*
 * Turns resource paths into clips and checks what comes out: length and name for a good path, null
 * and a logged problem for a bad one, and one device-format chunk per pitch. The tests go through
 * the engine and audio system that the shared fixture installs before each of them. The resource
 * root and the driver variable outlive a single engine, so the tests that change them also put
 * them back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include "tests/audio/audio_env.h"

using namespace engine;

namespace {

class ClipLoading : public test::AudioTest {};

TEST_F(ClipLoading, LoadsByResourcePathWithLengthAndName) {
    auto clip = Resources::Load<AudioClip>("Audios/test_tone_2s");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "test_tone_2s");
    EXPECT_NEAR(clip->length(), 2.0f, 1e-3f);
    EXPECT_TRUE(AudioSystem::Get().deviceOpen());
    // Cached: the same asset comes back.
    EXPECT_EQ(Resources::Load<AudioClip>("Audios/test_tone_2s"), clip);
}

struct BadClipCase {
    const char* name;
    const char* path;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside BadClipCase.
void PrintTo(const BadClipCase& c, std::ostream* os) {
    *os << "path '" << c.path << "'";
}

class BadClip : public test::AudioTest, public ::testing::WithParamInterface<BadClipCase> {};

TEST_P(BadClip, IsRefusedWithALogLineAndNull) {
    auto root = Resources::Root();
    Resources::SetRoot(std::filesystem::path(LINESWORD_FIXTURE_DIR) / "audio" / "Resources");
    // The problem count is a running total, so the check compares it with its value before the
    // load, not with zero.
    int before = Log::ProblemCount();
    auto clip = Resources::Load<AudioClip>(GetParam().path);
    Resources::SetRoot(root);
    EXPECT_EQ(clip, nullptr);
    EXPECT_GT(Log::ProblemCount(), before);
}

// The name field becomes the test's suffix, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, BadClip,
                         ::testing::Values(BadClipCase{"Missing", "Audios/nothing_here"},
                                           BadClipCase{"CorruptWav", "Audios/broken"},
                                           BadClipCase{"CorruptOggFallback", "Audios/broken_ogg"},
                                           BadClipCase{"LeavesTheRoot", "../Audios/broken"},
                                           BadClipCase{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipLoading, PitchedVariantIsResampledOnceAndCached) {
    auto clip = Resources::Load<AudioClip>("Audios/test_click");
    ASSERT_NE(clip, nullptr);
    const AudioFormat& fmt = AudioSystem::Get().format();
    Mix_Chunk* normal = clip->ChunkFor(fmt, 1.0f);
    Mix_Chunk* fast = clip->ChunkFor(fmt, 2.0f);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(fast, nullptr);
    EXPECT_NE(normal, fast);
    EXPECT_EQ(clip->ChunkFor(fmt, 2.0f), fast);
    // Another device format gets nothing rather than garbled samples.
    AudioFormat other = fmt;
    // A difference of a single hertz is enough for a refusal.
    other.frequency += 1;
    EXPECT_EQ(clip->ChunkFor(other, 1.0f), nullptr);
}

TEST_F(ClipLoading, BrokenDriverFallsBackToTheDummyDriver) {
    // The fixture's engine was set up under the old driver name, so it goes before the variable
    // changes.
    engine_.reset();
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        Engine e;
        InstallAudio();
        EXPECT_TRUE(AudioSystem::Get().deviceOpen());
        EXPECT_EQ(AudioSystem::Get().driver(), "dummy");
        auto clip = Resources::Load<AudioClip>("Audios/test_click");
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->length(), 0.25f, 1e-3f);
    }
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    // The fixture holds an engine again, without InstallAudio, since nothing after this plays a
    // sound.
    engine_ = std::make_unique<Engine>();
}

}  // namespace
