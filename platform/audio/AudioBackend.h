#pragma once
// Where the mixed sound goes. The audio system keeps the playing state of every source on the main
// thread (position, pitch, gains) and hands the backend, once a frame, the voices that are playing or
// paused; a voice missing from the list has stopped. The silent backend drops them (or, while
// capturing, mixes them itself); the SDL backend turns the changes into commands for its mixer thread.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFilter.h"

namespace Platform {

struct VoiceState {
    uint32_t id = 0;                 // new for every Play; a new id is a new voice
    const AudioClipPtr* clip = nullptr; // valid only during Submit; copy the pointer to keep the clip
    const AudioFilterPtr* filter = nullptr; // likewise; null or empty for none; read when the voice starts
    double seconds = 0.0;            // position the main thread believes in
    float pitch = 1.0f;
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    uint32_t seekSerial = 0;         // bumped when the game moves the position itself
    bool loop = false;
    bool paused = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;
    // True when nothing is heard (no device); playback time still advances.
    virtual bool IsSilent() const = 0;
    // Frames per second of the mix: the rate the device accepted, which clips are best made at.
    virtual int SampleRate() const = 0;
    // Main thread, once a frame, after the sources have been updated.
    virtual void Submit(std::span<const VoiceState> voices) = 0;

    // Keeping a copy of the final mix, for recording it. While on, Capture (main thread, once a frame,
    // before that frame's Submit) appends the interleaved stereo mixed since the last call. A backend
    // with a device hands on what its device played; one without mixes the voices of the last Submit
    // from the `realtime` capturing started at up to the one given (the audio system's clock, seconds),
    // so a headless run's recording lasts exactly as long as the run.
    virtual void SetCapturing(bool on, double realtime) = 0;
    virtual void Capture(double realtime, std::vector<float>& stereo) = 0;
};

} // namespace Platform
