#pragma once
// Plays one clip at a time on a mixer channel. Fields are plain and copied by Instantiate;
// playback state is not (a copy starts stopped, and plays on enable when playOnAwake is set).
//
// Timing: Play() during frame N starts the sound at once; the tracked position starts
// advancing in the audio pass of frame N + 1 and counts unscaled time times the pitch. A
// non-looping source stops in the pass where its position reaches the clip's length, so a
// 2 s clip reports isPlaying() for 2 s of frames after the one that started it.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
  public:
    ENGINE_COMPONENT(AudioSource)

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate, taken when Play starts (0.05..4)
    bool loop = false;
    bool playOnAwake = true;  // plays whenever the source becomes enabled and has a clip
    bool mute = false;

    // Starts the clip from its beginning (a playing source restarts). A disabled source or one
    // without a clip logs one line and does nothing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return pb_.value.playing && !pb_.value.paused; }
    bool isPaused() const { return pb_.value.playing && pb_.value.paused; }
    // Position in the clip, seconds (wraps for looping sources; 0 when stopped).
    float time() const { return float(pb_.value.time); }

    void OnEnable() override;
    void OnDisable() override;

    // Called by AudioSystem once per frame with the unscaled time step.
    void Advance(double dt, int frame);

  private:
    struct Playback {
        bool playing = false;
        bool paused = false;
        double time = 0;
        float pitch = 1.0f;
        int channel = -1;
        int startFrame = -1;
        std::shared_ptr<AudioClip> clip;  // the clip that was started
    };
    void StartSound();
    void StopSound();
    Fresh<Playback> pb_;
};

}  // namespace engine
