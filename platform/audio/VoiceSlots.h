#pragma once
// Turns the audio system's voice list of each frame into mixer commands: a start for a new voice, an
// update when its pitch or gains moved, a seek when the game moved it, a stop when it left the list.
// Each slot is a mixer voice and keeps its clip and filter alive until the mixer has taken the stop, so
// the mixer never reads freed memory. Main thread only; the sink decides where the commands go (a
// ring to the device thread, or straight into a mixer on this thread).
#include <array>
#include <cstdint>
#include <span>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Mixer.h"

namespace Platform {

class MixCommandSink {
public:
    // False when the command cannot be taken now; it is tried again next frame.
    virtual bool Push(const MixCommand& command) = 0;

protected:
    ~MixCommandSink() = default;
};

class VoiceSlots {
public:
    // `consumed`: how many of the pushed commands the mixer has applied (slots of stops it has taken
    // are freed).
    void Submit(std::span<const VoiceState> voices, uint64_t consumed, MixCommandSink& sink);

    uint64_t Pushed() const { return pushed_; }
    int BusyVoices() const;

private:
    enum class SlotState : uint8_t { Free, Busy, Stopping };
    struct Slot {
        SlotState state = SlotState::Free;
        uint32_t voiceId = 0;
        AudioClipPtr clip;         // keeps the clip alive for the mixer
        AudioFilterPtr filter;
        uint64_t stopSequence = 0; // freed once the mixer has consumed this many commands
        uint32_t seekSerial = 0;
        float pitch = 0.0f, gainLeft = 0.0f, gainRight = 0.0f;
        bool loop = false, paused = false;
        bool seen = false;
    };

    bool Push(MixCommandSink& sink, const MixCommand& command);
    void Recycle(uint64_t consumed);

    std::array<Slot, Mixer::MaxVoices> slots_{};
    uint64_t pushed_ = 0;
};

} // namespace Platform
