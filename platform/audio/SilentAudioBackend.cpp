#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Mixer.h"
#include "platform/audio/VoiceSlots.h"

namespace Platform {

// Commands go straight into the mixer: it runs on this thread, between Submits.
struct SilentAudioBackend::Offline final : MixCommandSink {
    Offline(int rate, const LimiterSettings& limiter, double start) : mixer(rate, limiter), origin(start) {}
    bool Push(const MixCommand& command) override {
        mixer.Apply(command);
        return true;
    }
    Mixer mixer;
    VoiceSlots slots;
    double origin;
    int64_t rendered = 0;
};

SilentAudioBackend::SilentAudioBackend(int sampleRate, const LimiterSettings& limiter)
    : rate_(std::clamp(sampleRate, 8000, 192000)), limiter_(limiter) {}

SilentAudioBackend::~SilentAudioBackend() = default;

void SilentAudioBackend::Submit(std::span<const VoiceState> voices) {
    last_.assign(voices.begin(), voices.end());
    for (VoiceState& v : last_) v.clip = nullptr, v.filter = nullptr;
    // Everything pushed before was rendered by the Capture that precedes this Submit.
    if (offline_) offline_->slots.Submit(voices, offline_->slots.Pushed(), *offline_);
}

void SilentAudioBackend::SetCapturing(bool on, double realtime) {
    if (!on) {
        offline_.reset();
        return;
    }
    // The voices start in the mixer with the next Submit, each at the position its source has then.
    if (!offline_) offline_ = std::make_unique<Offline>(rate_, limiter_, realtime);
}

void SilentAudioBackend::Capture(double realtime, std::vector<float>& stereo) {
    if (!offline_) return;
    constexpr int Block = 512;
    const int64_t due = std::max<int64_t>(0, std::llround((realtime - offline_->origin) * rate_));
    while (offline_->rendered < due) {
        const int frames = int(std::min<int64_t>(Block, due - offline_->rendered));
        const size_t at = stereo.size();
        stereo.resize(at + 2 * size_t(frames));
        offline_->mixer.Render(stereo.data() + at, frames);
        offline_->rendered += frames;
    }
}

} // namespace Platform
