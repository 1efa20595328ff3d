#pragma once
// Shared set-up of the audio tests: the silent dummy driver (it plays in real time, so the
// mixer behaves as with a sound card) and the engine's audio types installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/install_audio.h"
#include "engine/core/core.h"

namespace test {

class AudioTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>();
        engine::InstallAudio();
    }
    void TearDown() override { engine_.reset(); }

    // A playing-ready source on a fresh object (playOnAwake off so tests decide when).
    engine::AudioSource* MakeSource(const std::string& clipPath, bool loop = false) {
        auto* g = engine::GameObject::Create("sound");
        auto* s = g->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        s->loop = loop;
        s->clip = engine::Resources::Load<engine::AudioClip>(clipPath);
        return s;
    }
    engine::Engine& E() { return *engine_; }

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace test
