/*
 * Holds a source's playback state, which the audio system advances once a frame. Play and Stop
 * only change that state; the sound follows when the system next gathers its voices.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Platform {

void AudioSource::OnEnable() {
    if (AudioSystem* system = AudioSystem::Of(GetRuntime())) system->Register(*this);
    if (playOnCreate && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* system = AudioSystem::Of(GetRuntime())) system->Unregister(*this);
}

void AudioSource::Play() {
    AudioSystem* system = AudioSystem::Of(GetRuntime());
    if (!system) {
        static bool warned = false; // once: a run without audio would say it for every sound
        if (!warned) Log::Warning("audio: no AudioSystem installed; sources stay silent");
        warned = true;
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("audio source on \"" + Name() + "\" cannot play while disabled or inactive");
        return;
    }
    if (!clip || clip->Empty()) {
        Stop();
        return;
    }
    system->Register(*this);
    state_ = State::Playing;
    time_ = 0.0;
    // Kept apart from the public field so that Advance can notice a swapped clip.
    playingClip_ = clip;
    playingFilter_ = filter;
    voiceId_ = system->NextVoiceId();
    // Starts the clock here, so time before Play is not counted.
    lastRealtime_ = GetTime().RealtimeSinceStartup();
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    time_ = 0.0;
    playingClip_.reset();
    playingFilter_.reset();
}

void AudioSource::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
    // Only a paused source resumes; a stopped one needs Play.
    if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::SetTime(float seconds) {
    const double length = ClipLength();
    if (!std::isfinite(seconds) || length <= 0.0) return;
    // Advance treats a time equal to the length as finished, so the upper limit lies just below
    // it: 5 s into a 2 s clip becomes a hair under 2.
    time_ = std::clamp(double(seconds), 0.0, std::nextafter(length, 0.0));
    // Handed on with the voice, marking a jump in time.
    ++seekSerial_;
}

} // namespace Platform
