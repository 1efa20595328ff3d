/*
 * Makes audio reachable by name: clip loads by path go through AudioClip::LoadResource, and both
 * components are registered by type name. A source exposes its public settings but not its
 * playback state; a listener has no fields to expose.
 */
#include "engine/audio/install_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/resources.h"

namespace engine {

void InstallAudio() {
    Resources::RegisterLoader<AudioClip>(
        [](const std::string& path) { return AudioClip::LoadResource(path); });
    ComponentRegistry::Get()
        .Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
    ComponentRegistry::Get().Register<AudioListener>("AudioListener");
}

}  // namespace engine
