#pragma once
// Backend for runs without a device (headless, tests, SDL_AUDIODRIVER=dummy). It keeps the voices of
// the last frame so that tests can see what would have been heard.
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace Platform {

class SilentAudioBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "silent"; }
    bool IsSilent() const override { return true; }
    void Submit(std::span<const VoiceState> voices) override { last_.assign(voices.begin(), voices.end()); }

    // The voices of the last Submit; their clip pointers are no longer valid.
    const std::vector<VoiceState>& LastVoices() const { return last_; }

private:
    std::vector<VoiceState> last_;
};

} // namespace Platform
