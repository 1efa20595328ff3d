#pragma once
// The engine's audio service: opens the output device through SDL_mixer, hands out mixer
// channels to playing sources and advances every source's playback once per frame
// (Phase::PostUpdate, FrameSlot::kAudio).
//
// Playback position is tracked here from frame time, not read back from the mixer, so code
// waiting for a clip's end behaves the same with a sound card, with the dummy driver and with
// no device at all. The clock is UNSCALED game time: the device plays in wall time, and a
// slow-motion time scale must not stretch a sound effect's lifetime.
//
// When the default device cannot be opened the service falls back to SDL's silent "dummy"
// driver; if even that fails, clips still load their length (WAV) and sources still advance.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem : public Service {
  public:
    explicit AudioSystem(Engine& e);
    ~AudioSystem() override;

    // The running engine's service, created (and the device opened) on first use.
    static AudioSystem& Get();
    // Null when no engine exists or the service was never created; never creates it.
    static AudioSystem* Find();

    // Global switches over every source of the running engine.
    static void SetMute(bool on);
    static bool mute();
    static void SetVolume(float v);  // clamped to [0, 1]
    static float volume();

    bool deviceOpen() const { return open_; }
    // SDL's audio driver in use ("pulseaudio", "dummy", ...); empty without a device.
    const std::string& driver() const { return driver_; }
    const AudioFormat& format() const { return format_; }

    // The first enabled listener, or null. Sounds are not positional; the listener only
    // marks where a level expects to hear from.
    AudioListener* listener() const;
    size_t activeSourceCount() const;

    // Used by AudioSource and AudioListener while they are enabled.
    void Join(AudioSource* s);
    void Leave(AudioSource* s);
    void JoinListener(AudioListener* l);
    void LeaveListener(AudioListener* l);
    // A free mixer channel (grows the mixer up to a limit), or -1.
    int AcquireChannel();
    void ReleaseChannel(int channel);
    // Channel volume for a source's own volume and mute, under the global switches.
    void ApplyVolume(int channel, float sourceVolume, bool sourceMute) const;

  private:
    void OpenDevice();
    void Update();

    Engine& engine_;
    int systemId_ = 0;
    bool sdlAudio_ = false;
    bool open_ = false;
    std::string driver_;
    AudioFormat format_;
    std::vector<bool> channelUsed_;
    bool warnedChannels_ = false;
    bool mute_ = false;
    float volume_ = 1.0f;
    double lastClock_ = 0;
    std::vector<Handle<AudioSource>> sources_;
    std::vector<Handle<AudioListener>> listeners_;
};

}  // namespace engine
