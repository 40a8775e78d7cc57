#pragma once
// Where the mixed sound goes. The audio system keeps the playing state of every source on the main
// thread (position, pitch, gains) and hands the backend, once a frame, the voices that are playing or
// paused; a voice missing from the list has stopped. The silent backend drops them; the SDL backend
// turns the changes into commands for its mixer thread.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace Platform {

struct VoiceState {
    uint32_t id = 0;                 // new for every Play; a new id is a new voice
    const AudioClipPtr* clip = nullptr; // valid only during Submit; copy the pointer to keep the clip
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
    // Main thread, once a frame, after the sources have been updated.
    virtual void Submit(std::span<const VoiceState> voices) = 0;
};

} // namespace Platform
