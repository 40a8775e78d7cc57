/*
 * Keeps a group's volume as a linear gain, converts it to and from decibels, and multiplies it up
 * the parent chain on request, so a change to a parent counts at the next query.
 */
#include "platform/audio/AudioMixerGroup.h"

#include <cmath>

#include "platform/core/Log.h"

namespace Platform {
namespace {
constexpr float SilenceDecibels = -80.0f;
constexpr float MaxVolume = 4.0f;
} // namespace

void AudioMixerGroup::SetVolume(float linear) {
    if (!std::isfinite(linear) || linear < 0.0f) {
        Log::Warning("mixer group \"" + name_ + "\": volume " + std::to_string(linear) + " ignored");
        return;
    }
    volume_ = linear > MaxVolume ? MaxVolume : linear;
}

float AudioMixerGroup::VolumeDecibels() const {
    // 1e-4 is exactly -80 dB, so the floor is continuous and log10 never sees 0.
    return volume_ <= 1e-4f ? SilenceDecibels : 20.0f * std::log10(volume_);
}

void AudioMixerGroup::SetVolumeDecibels(float decibels) {
    if (std::isnan(decibels)) {
        Log::Warning("mixer group \"" + name_ + "\": volume NaN dB ignored");
        return;
    }
    // Positive infinity passes through pow and is rejected by SetVolume.
    SetVolume(decibels <= SilenceDecibels ? 0.0f : std::pow(10.0f, decibels / 20.0f));
}

float AudioMixerGroup::EffectiveVolume() const {
    float v = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) {
        if (g->muted_) return 0.0f;
        v *= g->volume_;
    }
    return v;
}

} // namespace Platform
