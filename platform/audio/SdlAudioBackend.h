#pragma once
// Output through an SDL2 audio device. The device callback runs our Mixer; the main thread hands it
// changes through a lock-free command ring and never waits for it. Clips stay referenced by the
// voice slot until the callback has acknowledged the voice's stop, so the mixer never reads a freed
// clip. While capturing, the callback also copies what it played into a sample ring that the main
// thread empties each frame.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SampleRing.h"
#include "platform/audio/SpscQueue.h"
#include "platform/audio/VoiceSlots.h"

namespace Platform {

class SdlAudioBackend final : public AudioBackend, private MixCommandSink {
public:
    // Null when no usable device opens; `why` then says what failed.
    static std::unique_ptr<SdlAudioBackend> Open(const AudioSettings& settings, std::string& why);
    ~SdlAudioBackend() override;

    std::string_view Name() const override { return "sdl"; }
    bool IsSilent() const override { return false; }
    int SampleRate() const override { return deviceRate_; }
    void Submit(std::span<const VoiceState> voices) override;
    void SetCapturing(bool on, double realtime) override;
    void Capture(double realtime, std::vector<float>& stereo) override;

    int DeviceRate() const { return deviceRate_; }
    const std::string& DriverName() const { return driver_; }
    // Commands the callback has taken; for tests that wait for the device thread.
    uint64_t CommandsConsumed() const { return consumed_.load(std::memory_order_acquire); }
    uint64_t CommandsPushed() const { return slots_.Pushed(); }
    int BusyVoices() const { return slots_.BusyVoices(); }

private:
    SdlAudioBackend(uint32_t device, int deviceRate, std::string driver, const LimiterSettings& limiter);
    static void Callback(void* self, uint8_t* stream, int bytes);
    void Fill(float* stereo, int frames);
    bool Push(const MixCommand& command) override;

    uint32_t device_ = 0;
    int deviceRate_;
    std::string driver_;
    Mixer mixer_;                         // device thread only once opened
    SpscQueue<MixCommand, 1024> queue_;
    std::atomic<uint64_t> consumed_{0};
    VoiceSlots slots_;
    bool warnedFull_ = false;
    // Swapped only with the device locked; the callback writes, the main thread reads.
    std::unique_ptr<SampleRing> capture_;
    uint64_t droppedReported_ = 0;
};

} // namespace Platform
