/*
 * Enters the listener in the runtime's audio system while it is enabled; without a system both
 * calls do nothing.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"

namespace Platform {

void AudioListener::OnEnable() {
    if (AudioSystem* system = AudioSystem::Of(GetRuntime())) system->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* system = AudioSystem::Of(GetRuntime())) system->RemoveListener(*this);
}

} // namespace Platform
