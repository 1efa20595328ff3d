/*
 * Enrols the component with the audio service while enabled; disabling never creates that service.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

void AudioListener::OnEnable() {
    AudioSystem::Get().JoinListener(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* sys = AudioSystem::Find()) sys->LeaveListener(this);
}

}  // namespace engine
