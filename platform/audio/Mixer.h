#pragma once
// The software mixer that runs in the device callback: a fixed table of voices, each a clip read with
// linear interpolation at its own rate (pitch times the clip-to-device rate ratio), optionally through
// its fixed resonances (AudioFilter, after the pitch), and a left/right gain. Gain changes and stops ramp
// over one block so that they do not click. The sum goes through the master gain and the limiter
// (Limiter), so however many voices pile up the output stays under full scale. It never allocates and
// never locks; it is driven only by MixCommands, which the owner feeds it between blocks.
#include <array>
#include <cstdint>

#include "platform/audio/FilterChain.h"
#include "platform/audio/Limiter.h"

namespace Platform {

class AudioClip;
struct AudioFilter;

struct MixCommand {
    enum class Type : uint8_t { Start, Update, Stop, Seek };
    Type type = Type::Stop;
    uint16_t voice = 0;
    const AudioClip* clip = nullptr;     // Start only; must stay alive until the voice is stopped
    const AudioFilter* filter = nullptr; // Start only; read then, may go once the command is applied
    double seconds = 0.0;                // Start and Seek: position in the clip
    float pitch = 1.0f;                  // 0..4; 0 holds the position
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    bool loop = false;
    bool paused = false;
};

class Mixer {
public:
    static constexpr int MaxVoices = 64;

    explicit Mixer(int deviceRate, const LimiterSettings& limiter = {});

    int DeviceRate() const { return deviceRate_; }
    void Apply(const MixCommand& command);
    // Writes (not adds) frames of interleaved stereo, limited to the ceiling (under full scale).
    void Render(float* stereo, int frames);

    int ActiveVoices() const;
    bool IsVoiceActive(int voice) const;
    // Seconds into the clip; for tests and diagnostics.
    double VoicePosition(int voice) const;
    Limiter& OutputLimiter() { return limiter_; }

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0.0; // frames
        double step = 0.0;     // frames per output frame
        float gainLeft = 0.0f, gainRight = 0.0f;
        float targetLeft = 0.0f, targetRight = 0.0f;
        FilterChain filter[2]; // left (or mono) and right
        bool active = false;
        bool loop = false;
        bool paused = false;
        bool stopping = false;
    };

    void SetRate(Voice& v, float pitch) const;
    static void MixVoice(Voice& v, float* stereo, int frames);
    static void SkipVoice(Voice& v, int frames);

    std::array<Voice, MaxVoices> voices_{};
    int deviceRate_;
    Limiter limiter_;
};

} // namespace Platform
