/*
 * Runs one source's playback state and mirrors it onto a mixer channel when one is available. Play
 * resets the state, joins the audio system and calls StartSound; the system then calls Advance
 * each frame, which moves the position and wraps or stops it. The position comes from frame time
 * even when the channel is -1, so a source without sound still ends on time. Stop gives the
 * channel back, but only OnDisable leaves the system's list.
 */
#include "engine/audio/audio_source.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
constexpr double kEndSlack = 1e-6;  // frame sums of 1/100 s land a hair short of round lengths

float SanePitch(float p) {
    // The finite test is needed because clamp would pass NaN through.
    return std::isfinite(p) ? std::clamp(p, 0.05f, 4.0f) : 1.0f;
}
float SaneVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

const std::string& NameOf(const Component& c) {
    static const std::string none = "?";
    return c.gameObject() ? c.gameObject()->name() : none;
}
}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Info("audio: '{}' cannot play while its AudioSource is disabled", NameOf(*this));
        return;
    }
    if (!clip) {
        Log::Info("audio: '{}' has no clip to play", NameOf(*this));
        return;
    }
    StopSound();
    Playback& p = pb_.value;
    p.playing = true;
    p.paused = false;
    p.time = 0;
    p.pitch = SanePitch(pitch);
    // This reference keeps the started clip's chunk alive on its channel if the public field is
    // changed before Advance notices.
    p.clip = clip;
    p.startFrame = Time::frameCount();
    AudioSystem::Get().Join(this);
    StartSound();
}

void AudioSource::StartSound() {
    Playback& p = pb_.value;
    AudioSystem& sys = AudioSystem::Get();
    if (!sys.deviceOpen()) return;
    Mix_Chunk* chunk = p.clip->ChunkFor(sys.format(), p.pitch);
    if (!chunk) return;  // silent clip or a clip decoded for another device: state only
    // A loop restart from Advance still holds its channel and reuses it.
    if (p.channel < 0) p.channel = sys.AcquireChannel();
    if (p.channel < 0) return;
    sys.ApplyVolume(p.channel, SaneVolume(volume), mute);
    if (Mix_PlayChannel(p.channel, chunk, loop ? -1 : 0) < 0)
        Log::Warn("audio: cannot play '{}': {}", p.clip->name(), Mix_GetError());
}

void AudioSource::StopSound() {
    Playback& p = pb_.value;
    if (p.channel < 0) return;
    if (AudioSystem* sys = AudioSystem::Find()) sys->ReleaseChannel(p.channel);
    p.channel = -1;
}

void AudioSource::Stop() {
    // Halts the channel before p.clip is released below, since that may free the chunk being
    // played.
    StopSound();
    Playback& p = pb_.value;
    p.playing = false;
    p.paused = false;
    p.time = 0;
    p.clip.reset();
}

void AudioSource::Pause() {
    Playback& p = pb_.value;
    if (!p.playing || p.paused) return;
    p.paused = true;
    if (p.channel >= 0) Mix_Pause(p.channel);
}

void AudioSource::UnPause() {
    Playback& p = pb_.value;
    if (!p.playing || !p.paused) return;
    p.paused = false;
    if (p.channel >= 0) Mix_Resume(p.channel);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* sys = AudioSystem::Find()) sys->Leave(this);
}

void AudioSource::Advance(double dt, int frame) {
    Playback& p = pb_.value;
    if (!p.playing) return;
    if (p.clip != clip) {  // the clip was swapped under a playing source
        Stop();
        return;
    }
    if (AudioSystem* sys = AudioSystem::Find())
        sys->ApplyVolume(p.channel, SaneVolume(volume), mute);
    // Volume is applied above this check so that a paused source also follows volume and mute
    // changes.
    if (p.paused || p.startFrame == frame) return;
    const double len = p.clip->length();
    p.time += dt * p.pitch;
    if (loop) {
        if (len <= 0) {
            p.time = 0;
        } else if (p.time >= len - kEndSlack) {
            // Adding the slack before the modulo makes a near miss wrap: with len 2, a time of
            // 1.9999999 becomes about 0.0000009 and does not linger at the end.
            p.time = std::fmod(p.time + kEndSlack, len);
            // A source switched to looping after it started: its channel ran out, start again.
            if (p.channel >= 0 && !Mix_Playing(p.channel)) StartSound();
        }
        return;
    }
    if (p.time >= len - kEndSlack) Stop();
}

}  // namespace engine
