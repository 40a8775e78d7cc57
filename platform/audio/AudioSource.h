#pragma once
// A sound player on a scene object. Designer values are public fields; the audio system reads them every
// frame, so a pitch or volume change is heard from the next frame on. Playback time runs in real time
// (unscaled: sounds go on at time scale 0), pitch times faster. A source stops when it is disabled or
// its object deactivated or destroyed.
//
//   auto& horn = go.AddComponent<AudioSource>();
//   horn.clip = AudioClips::Get(runtime, "Horn");
//   horn.loop = true;
//   horn.Play();
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFilter.h"
#include "platform/core/Component.h"

namespace Platform {

class AudioMixerGroup;

enum class AudioRolloff {
    Logarithmic, // gain = minDistance / distance: natural, never quite silent before maxDistance
    Linear,      // 1 at minDistance down to 0 at maxDistance
};

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    // Play as soon as the source is enabled on an active object (at creation, and each re-enable).
    bool playOnCreate = true;
    float volume = 1.0f;       // 0..1
    float pitch = 1.0f;        // 0..4; also the speed at which the clip's time runs
    float spatialBlend = 0.0f; // 0 = 2D, 1 = 3D (distance attenuation and panning from the listener)
    float minDistance = 1.0f;  // metres; full volume inside
    float maxDistance = 500.0f;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    // Null routes to the master group. Groups come from AudioSystem::Group and live as long as it.
    AudioMixerGroup* output = nullptr;
    // Fixed resonances heard after the pitch (null: none); taken when the source starts playing.
    AudioFilterPtr filter;

    // From the start of the clip. Needs an enabled source on an active object and an installed
    // AudioSystem; otherwise logs a warning and does nothing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Playing and not paused.
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    // Seconds into the clip (0 when stopped). SetTime is clamped into the clip.
    float Time() const { return float(time_); }
    void SetTime(float seconds);
    float ClipLength() const { return clip ? clip->Length() : 0.0f; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State : uint8_t { Stopped, Playing, Paused };

    State state_ = State::Stopped;
    double time_ = 0.0;
    AudioClipPtr playingClip_; // the clip the voice was started with
    AudioFilterPtr playingFilter_;
    uint32_t voiceId_ = 0;
    uint32_t seekSerial_ = 0;
    double lastRealtime_ = 0.0; // realtime its clock was last brought up to
    int32_t registryIndex_ = -1;
};

} // namespace Platform
