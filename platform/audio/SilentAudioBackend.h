#pragma once
// Backend for runs without a device (headless, tests, SDL_AUDIODRIVER=dummy). It keeps the voices of
// the last frame so that tests can see what would have been heard. While capturing (a recording) it
// mixes them itself, on the main thread, with the same mixer a device would use.
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Limiter.h"

namespace Platform {

class SilentAudioBackend final : public AudioBackend {
public:
    explicit SilentAudioBackend(int sampleRate = 48000, const LimiterSettings& limiter = {});
    ~SilentAudioBackend() override;

    std::string_view Name() const override { return "silent"; }
    bool IsSilent() const override { return true; }
    int SampleRate() const override { return rate_; }
    void Submit(std::span<const VoiceState> voices) override;
    void SetCapturing(bool on, double realtime) override;
    void Capture(double realtime, std::vector<float>& stereo) override;

    // The voices of the last Submit; their clip pointers are no longer valid.
    const std::vector<VoiceState>& LastVoices() const { return last_; }

private:
    struct Offline;

    int rate_;
    LimiterSettings limiter_;
    std::vector<VoiceState> last_;
    std::unique_ptr<Offline> offline_; // while capturing
};

} // namespace Platform
