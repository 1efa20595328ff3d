/*
 * Exercises MusicManager on a temporary preference store: the stored switch, one-shot and looping
 * effects, background music and survival of a scene load. Effects are observed as child objects
 * under the manager's sound root, and time advances only when a test runs engine frames of 0.01 s.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/install_audio.h"
#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/core/music_manager.h"

using namespace game;

namespace {

class Music : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment. It has to be set
        // before InstallAudio for the dummy driver to be picked up.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir = std::filesystem::temp_directory_path() / ("ls-music-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(engine::Prefs::Open(dir.string()));
        engine::InstallAudio();
    }
    void TearDown() override {
        engine::Prefs::Close();
        std::filesystem::remove_all(dir);
    }
    // Counts effect objects that still exist, whether or not they are audible.
    int Effects() { return MusicManager::Instance().mSoundRoot->childCount(); }
    std::filesystem::path dir;
    engine::Engine engine;
};

TEST_F(Music, SwitchAbsentMeansOnStoredOffMeansNoEffects) {
    {
        auto& m = MusicManager::Instance();
        EXPECT_TRUE(m.mActiveBgm);
        EXPECT_TRUE(m.mActiveSound);
        ASSERT_TRUE(engine::GameObject::Find("BGMAudios"));
        ASSERT_TRUE(engine::GameObject::Find("SoundAudios"));
    }
    engine::Prefs::SetInt("ActiveBgm", -1);
    // The first manager has already read its switches, so a second one is built to see the stored
    // -1. The single key "ActiveBgm" turns off both music and effects.
    MusicManager fresh(engine);
    EXPECT_FALSE(fresh.mActiveBgm);
    EXPECT_FALSE(fresh.mActiveSound);
    int before = fresh.mSoundRoot->childCount();
    fresh.PlaySound("ui_click");
    EXPECT_EQ(fresh.mSoundRoot->childCount(), before);
}

TEST_F(Music, OneShotEffectLivesOneSecondLongerThanItsClip) {
    auto& m = MusicManager::Instance();
    m.PlaySound("test_tone_2s");
    ASSERT_EQ(Effects(), 1);
    EXPECT_EQ(m.mSoundRoot->GetChild(0)->gameObject()->name(), "test_tone_2s");
    // The clip lasts 2 s and its object 3 s: it is still there at 2.95 s and gone at 3.05 s.
    engine.RunFrames(295);  // 2.95 s
    EXPECT_EQ(Effects(), 1);
    engine.RunFrames(10);
    EXPECT_EQ(Effects(), 0);
}

TEST_F(Music, LoopsAreUniqueByNameAndStopWithTheSwitch) {
    auto& m = MusicManager::Instance();
    m.PlaySoundLoop("ui_click");
    m.PlaySoundLoop("ui_click");
    // The second request for the same name must not add another entry.
    EXPECT_EQ(m.mLoopSounds.size(), 1u);
    engine.RunFrames(50);
    ASSERT_TRUE(m.mLoopSounds[0]);
    EXPECT_TRUE(m.mLoopSounds[0]->isPlaying());  // still looping past the clip's length
    m.ActiveSound(false);
    EXPECT_TRUE(m.mLoopSounds.empty());
    // The list empties at once, but the effect objects are only expected to be gone after a
    // further frame.
    engine.Frame(0.01);
    EXPECT_EQ(Effects(), 0);
    m.PlaySoundLoop("ui_click");
    EXPECT_TRUE(m.mLoopSounds.empty());
}

TEST_F(Music, MusicSwitchStoresAndTouchesTheSourceOnlyWhenItShould) {
    auto& m = MusicManager::Instance();
    m.ActiveBGM(true);  // no clip yet: stores 1, plays nothing
    EXPECT_EQ(engine::Prefs::GetInt("ActiveBgm"), 1);
    EXPECT_FALSE(m.mBGMAudioSource->isPlaying());
    m.ActiveBGM(false);
    EXPECT_EQ(engine::Prefs::GetInt("ActiveBgm"), -1);
    m.PlayBGM("ui_click");  // the clip is kept but music is off
    EXPECT_FALSE(m.mBGMAudioSource->isPlaying());
    // No second PlayBGM is needed: switching music on starts the clip kept from the call made
    // while it was off.
    m.ActiveBGM(true);
    EXPECT_TRUE(m.mBGMAudioSource->isPlaying());
    m.PlaySound("no_such_sound");  // logged, nothing created
    EXPECT_EQ(Effects(), 0);
}

TEST_F(Music, RootsSurviveASceneLoad) {
    MusicManager::Instance();
    // The registered scene builds nothing, so roots found after the load cannot have come from it.
    engine::SceneManager::Get().Register(1, "Game", [] {});
    engine::SceneManager::Get().LoadScene(1);
    EXPECT_TRUE(engine::GameObject::Find("BGMAudios"));
    EXPECT_TRUE(engine::GameObject::Find("SoundAudios"));
}

}  // namespace
