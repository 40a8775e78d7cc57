#pragma once
// Output through an SDL2 audio device. The device callback runs our Mixer; the main thread hands it
// changes through a lock-free command ring and never waits for it. Clips stay referenced by the
// voice slot until the callback has acknowledged the voice's stop, so the mixer never reads a freed
// clip.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SpscQueue.h"

namespace Platform {

class SdlAudioBackend final : public AudioBackend {
public:
    // Null when no usable device opens; `why` then says what failed.
    static std::unique_ptr<SdlAudioBackend> Open(const AudioSettings& settings, std::string& why);
    ~SdlAudioBackend() override;

    std::string_view Name() const override { return "sdl"; }
    bool IsSilent() const override { return false; }
    void Submit(std::span<const VoiceState> voices) override;

    int DeviceRate() const { return deviceRate_; }
    const std::string& DriverName() const { return driver_; }
    // Commands the callback has taken; for tests that wait for the device thread.
    uint64_t CommandsConsumed() const { return consumed_.load(std::memory_order_acquire); }
    uint64_t CommandsPushed() const { return pushed_; }
    int BusyVoices() const;

private:
    SdlAudioBackend(uint32_t device, int deviceRate, std::string driver);
    static void Callback(void* self, uint8_t* stream, int bytes);
    void Fill(float* stereo, int frames);
    bool Push(const MixCommand& command);
    void RecycleStoppedSlots();

    enum class SlotState : uint8_t { Free, Busy, Stopping };
    struct Slot {
        SlotState state = SlotState::Free;
        uint32_t voiceId = 0;
        AudioClipPtr clip;        // keeps the clip alive for the mixer thread
        uint64_t stopSequence = 0; // freed once the callback has consumed this many commands
        uint32_t seekSerial = 0;
        float pitch = 0.0f, gainLeft = 0.0f, gainRight = 0.0f;
        bool loop = false, paused = false;
        bool seen = false;
    };

    uint32_t device_ = 0;
    int deviceRate_;
    std::string driver_;
    Mixer mixer_;                         // device thread only once opened
    SpscQueue<MixCommand, 1024> queue_;
    std::atomic<uint64_t> consumed_{0};
    uint64_t pushed_ = 0;
    std::array<Slot, Mixer::MaxVoices> slots_{};
    bool warnedFull_ = false;
};

} // namespace Platform
