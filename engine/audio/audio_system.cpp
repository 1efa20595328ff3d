/*
 * Owns the mixer device and the table of its channels, and advances the joined sources from one
 * PostUpdate system. The constructor opens the device and registers Update; if opening fails,
 * open_ stays false, channel requests return -1 and volume calls do nothing, while sources still
 * advance. Sources and listeners are held by handle, so one destroyed without leaving is skipped.
 * The global mute and volume reach a channel at its next ApplyVolume, which a playing source
 * repeats every frame.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
}  // namespace

AudioSystem::AudioSystem(Engine& e) : engine_(e) {
    OpenDevice();
    // Starting the clock at the current time keeps the first step from covering everything before
    // the service existed.
    lastClock_ = Time::unscaledTimeAsDouble();
    systemId_ = e.AddSystem(Phase::PostUpdate, FrameSlot::kAudio, [this] { Update(); });
}

AudioSystem::~AudioSystem() {
    engine_.RemoveSystem(systemId_);
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
    }
    // SDL counts subsystem inits, so this gives back just the one OpenDevice took, and only after
    // the mixer has closed.
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem& AudioSystem::Get() {
    return Engine::Get().Service<AudioSystem>();
}

AudioSystem* AudioSystem::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindService<AudioSystem>() : nullptr;
}

void AudioSystem::OpenDevice() {
    auto tryOpen = [this]() -> bool {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        sdlAudio_ = true;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
        // SDL picks its driver when the audio subsystem starts, so a retry under another hint
        // needs this one shut down first.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio_ = false;
        return false;
    };
    Mix_Init(MIX_INIT_OGG);
    open_ = tryOpen();
    if (!open_) {
        // Copied into a string because later SDL calls can overwrite the error buffer.
        std::string why = SDL_GetError();
        const char* current = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        if (!current || std::string(current) != "dummy") {
            Log::Warn("audio: no audio device ({}); using the silent dummy driver", why);
            // Override priority: an environment variable naming a broken driver must not win.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            open_ = tryOpen();
            // The override is meant for this one attempt; left in place it would steer later opens
            // too.
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            if (!open_) why = SDL_GetError();
        }
        if (!open_) {
            Log::Warn("audio: no audio output at all ({}); sources advance without sound", why);
            Mix_Quit();
            return;
        }
    }
    int freq = 0, channels = 0;
    Uint16 fmt = 0;
    // The device's actual format can differ from the requested one, and ChunkFor compares clips
    // against this result.
    Mix_QuerySpec(&freq, &fmt, &channels);
    format_ = AudioFormat{freq, fmt, channels};
    const char* drv = SDL_GetCurrentAudioDriver();
    driver_ = drv ? drv : "";
    channelUsed_.assign(size_t(Mix_AllocateChannels(kFirstChannels)), false);
    Log::Info("audio: output '{}' at {} Hz, {} channels", driver_, freq, channels);
}

void AudioSystem::SetMute(bool on) {
    Get().mute_ = on;
}
bool AudioSystem::mute() {
    AudioSystem* s = Find();
    return s && s->mute_;
}
void AudioSystem::SetVolume(float v) {
    Get().volume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}
float AudioSystem::volume() {
    AudioSystem* s = Find();
    return s ? s->volume_ : 1.0f;
}

AudioListener* AudioSystem::listener() const {
    for (auto& h : listeners_)
        if (AudioListener* l = h.Get()) return l;
    return nullptr;
}

// Counts stopped sources too: they join in Play and leave only when disabled.
size_t AudioSystem::activeSourceCount() const {
    size_t n = 0;
    for (auto& h : sources_)
        if (h) ++n;
    return n;
}

void AudioSystem::Join(AudioSource* s) {
    Handle<AudioSource> h(s);
    if (std::find(sources_.begin(), sources_.end(), h) == sources_.end()) sources_.push_back(h);
}

void AudioSystem::Leave(AudioSource* s) {
    std::erase(sources_, Handle<AudioSource>(s));
}

void AudioSystem::JoinListener(AudioListener* l) {
    Handle<AudioListener> h(l);
    if (std::find(listeners_.begin(), listeners_.end(), h) != listeners_.end()) return;
    if (listener())
        Log::Debug("audio: more than one AudioListener is enabled; the first one is used");
    listeners_.push_back(h);
}

void AudioSystem::LeaveListener(AudioListener* l) {
    std::erase(listeners_, Handle<AudioListener>(l));
}

int AudioSystem::AcquireChannel() {
    if (!open_) return -1;
    for (size_t i = 0; i < channelUsed_.size(); ++i)
        if (!channelUsed_[i]) {
            channelUsed_[i] = true;
            return int(i);
        }
    if (channelUsed_.size() < size_t(kMaxChannels)) {
        size_t old = channelUsed_.size();
        // Doubles up to the cap and hands out the first new slot: with all 32 busy it asks for 64
        // and returns channel 32.
        int now = Mix_AllocateChannels(int(std::min<size_t>(old * 2, kMaxChannels)));
        channelUsed_.resize(size_t(now), false);
        if (channelUsed_.size() > old) {
            channelUsed_[old] = true;
            return int(old);
        }
    }
    if (!warnedChannels_) {
        Log::Warn("audio: all {} mixer channels are busy; further sounds play silently",
                  channelUsed_.size());
        // Stays set for the service's lifetime, so running out of channels is logged once and not
        // per sound.
        warnedChannels_ = true;
    }
    return -1;
}

void AudioSystem::ReleaseChannel(int channel) {
    if (channel < 0 || size_t(channel) >= channelUsed_.size()) return;
    // Halted before the slot is marked free, so the next owner does not get a channel that is
    // still sounding.
    Mix_HaltChannel(channel);
    channelUsed_[size_t(channel)] = false;
}

void AudioSystem::ApplyVolume(int channel, float sourceVolume, bool sourceMute) const {
    if (!open_ || channel < 0) return;
    float v = (mute_ || sourceMute) ? 0.0f : sourceVolume * volume_;
    // MIX_MAX_VOLUME is 128, so a source at 0.5 under a global volume of 0.5 is set to 32.
    Mix_Volume(channel, int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioSystem::Update() {
    // Double-precision host clock, so a 2 s clip ends after exactly 200 frames of 1/100 s.
    double now = Time::unscaledTimeAsDouble();
    // A clock that moved backwards yields a zero step, never a negative one.
    double dt = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    int frame = Time::frameCount();
    auto list = sources_;  // a source may stop (and leave) while advancing
    for (auto& h : list)
        if (AudioSource* s = h.Get()) s->Advance(dt, frame);
    std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
}

}  // namespace engine
