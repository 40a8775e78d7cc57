#pragma once
// A mixer group: a named volume that multiplies every source routed to it and every group below it.
// Groups belong to the AudioSystem and live as long as it does, so sources may keep plain pointers.
#include <string>

namespace Platform {

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, AudioMixerGroup* parent) : name_(std::move(name)), parent_(parent) {}
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& Name() const { return name_; }
    AudioMixerGroup* Parent() const { return parent_; }

    // Linear gain, 0..4 (1 is unchanged). Bad values are logged and ignored.
    float Volume() const { return volume_; }
    void SetVolume(float linear);
    // -80 dB and below is silence.
    float VolumeDecibels() const;
    void SetVolumeDecibels(float decibels);

    bool Muted() const { return muted_; }
    void SetMuted(bool muted) { muted_ = muted; }

    // This group's volume times its parents'; 0 when any of them is muted.
    float EffectiveVolume() const;

private:
    std::string name_;
    AudioMixerGroup* parent_;
    float volume_ = 1.0f;
    bool muted_ = false;
};

} // namespace Platform
