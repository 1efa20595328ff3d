#pragma once
// The game's sounds: one looping music channel and short effects, each effect on an object of
// its own under "SoundAudios" that is destroyed one second after its clip ends. Owns the audio
// switch, stored under "ActiveBgm" (1 on, -1 off).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace game {

class MusicManager : public engine::Service {
  public:
    explicit MusicManager(engine::Engine& e);
    static MusicManager& Instance();

    void PlaySound(const std::string& name);
    void PlayButtonSound(const std::shared_ptr<engine::AudioClip>& ac);
    void PlaySoundLoop(const std::string& name);
    void StopLoopSounds();
    void PlayBGM(const std::string& name);
    void StopBGM();
    void SetBGMVolume(float volume);
    void SetSoundVolume(float volume);
    void ActiveBGM(bool active);
    // Effects on or off; turning them off also stops the looping effects now playing.
    void ActiveSound(bool active);
    // Destroys `param` if it is a live scene object; anything else is ignored.
    void removeSound(engine::Handle<engine::GameObject> param);

    engine::Handle<engine::AudioSource> mBGMAudioSource;
    engine::Handle<engine::Transform> mSoundRoot;
    float mSoundVolume = 1.0f;
    bool mActiveBgm = true;
    bool mActiveSound = true;
    std::vector<engine::Handle<engine::AudioSource>> mLoopSounds;

  private:
    engine::AudioSource* MakeEffect(const std::string& objectName,
                                    const std::shared_ptr<engine::AudioClip>& clip);
    static std::shared_ptr<engine::AudioClip> LoadClip(const std::string& name);
};

}  // namespace game
