#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"

namespace Platform {

Mixer::Mixer(int deviceRate) : deviceRate_(deviceRate > 0 ? deviceRate : 48000) {}

void Mixer::SetRate(Voice& v, float pitch) const {
    const float p = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 4.0f) : 1.0f;
    v.step = v.clip ? double(p) * v.clip->SampleRate() / deviceRate_ : 0.0;
}

void Mixer::Apply(const MixCommand& c) {
    if (c.voice >= MaxVoices) return;
    Voice& v = voices_[c.voice];
    switch (c.type) {
    case MixCommand::Type::Start:
        v = Voice{};
        if (!c.clip || c.clip->Empty()) return;
        v.clip = c.clip;
        v.active = true;
        v.loop = c.loop;
        v.paused = c.paused;
        v.position = std::clamp(c.seconds * c.clip->SampleRate(), 0.0, double(c.clip->Frames() - 1));
        SetRate(v, c.pitch);
        // A start goes straight to its gain: ramping it in would blunt the attack of short clips.
        v.gainLeft = v.targetLeft = c.gainLeft;
        v.gainRight = v.targetRight = c.gainRight;
        return;
    case MixCommand::Type::Update:
        if (!v.active) return;
        v.loop = c.loop;
        v.paused = c.paused;
        v.targetLeft = c.gainLeft;
        v.targetRight = c.gainRight;
        SetRate(v, c.pitch);
        return;
    case MixCommand::Type::Seek:
        if (!v.active) return;
        v.position = std::clamp(c.seconds * v.clip->SampleRate(), 0.0, double(v.clip->Frames() - 1));
        return;
    case MixCommand::Type::Stop:
        if (!v.active) return;
        v.stopping = true;
        v.targetLeft = v.targetRight = 0.0f;
        return;
    }
}

void Mixer::MixVoice(Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const float* data = clip.Data();
    const int64_t n = clip.Frames();
    const bool stereo = clip.Channels() == 2;
    const float inv = 1.0f / float(frames);
    const float dl = (v.targetLeft - v.gainLeft) * inv;
    const float dr = (v.targetRight - v.gainRight) * inv;
    float gl = v.gainLeft, gr = v.gainRight;
    double pos = v.position;
    const double step = v.step;
    for (int i = 0; i < frames; ++i) {
        const int64_t i0 = int64_t(pos);
        const float frac = float(pos - double(i0));
        int64_t i1 = i0 + 1;
        const bool past = i1 >= n;
        if (past) i1 = 0;
        float l, r;
        if (stereo) {
            const float l0 = data[2 * i0], r0 = data[2 * i0 + 1];
            const float l1 = past && !v.loop ? 0.0f : data[2 * i1];
            const float r1 = past && !v.loop ? 0.0f : data[2 * i1 + 1];
            l = l0 + (l1 - l0) * frac;
            r = r0 + (r1 - r0) * frac;
        } else {
            const float s0 = data[i0];
            const float s1 = past && !v.loop ? 0.0f : data[i1];
            l = r = s0 + (s1 - s0) * frac;
        }
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
        gl += dl;
        gr += dr;
        pos += step;
        if (pos >= double(n)) {
            if (!v.loop) {
                v.active = false;
                break;
            }
            pos = std::fmod(pos, double(n));
        }
    }
    v.position = pos;
    v.gainLeft = v.targetLeft;
    v.gainRight = v.targetRight;
}

void Mixer::Render(float* stereo, int frames) {
    if (frames <= 0) return;
    std::memset(stereo, 0, sizeof(float) * size_t(frames) * 2);
    for (Voice& v : voices_) {
        if (!v.active) continue;
        if (v.paused) {
            if (v.stopping) v.active = false;
            continue;
        }
        MixVoice(v, stereo, frames);
        if (v.stopping) v.active = false;
    }
    for (int i = 0; i < frames * 2; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

int Mixer::ActiveVoices() const {
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

bool Mixer::IsVoiceActive(int voice) const { return voice >= 0 && voice < MaxVoices && voices_[size_t(voice)].active; }

double Mixer::VoicePosition(int voice) const {
    if (!IsVoiceActive(voice)) return 0.0;
    const Voice& v = voices_[size_t(voice)];
    return v.position / v.clip->SampleRate();
}

} // namespace Platform
