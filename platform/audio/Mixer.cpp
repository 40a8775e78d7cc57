/*
 * Turns commands into voice state, and voice state into blocks of interleaved stereo. Apply
 * changes a voice's rate, targets or position; Render clears the block, has MixVoice add each
 * audible voice or SkipVoice merely advance a silent one, and limits the sum. MixVoice cuts a
 * block into runs lying wholly inside the clip, given to a loop specialised by channels and filter
 * sections, and single frames near the clip's end, worked out in place. Position and gains carry
 * over in the voice from block to block, so Apply and Render must not overlap.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/audio/AudioClip.h"

namespace Platform {
namespace {

// The gains for the next frame and their change per frame. Passed by reference, so the runs and
// single frames of one block continue the same ramp.
struct Ramp {
    float left, right, stepLeft, stepRight;
};

constexpr int Chunk = 256; // frames interpolated (and filtered) at a time, on the stack
// Within a run the position is 32.32 fixed point, which spares a float-to-integer conversion per frame;
// the voice keeps it as a double between runs.
constexpr double FixedOne = 4294967296.0;

// Runs of frames whose two interpolation points both lie inside the clip: no end, no wrap, no branch.
// The running values are locals and the output is restrict, so they stay in registers.

// The clip's frame and the fraction past it at a 32.32 position.
inline int64_t Frame(uint64_t at, int64_t last) { return std::min(int64_t(at >> 32), last - 1); }
// The low half is the fraction: 2.25 is held as 2.25 * 2^32, whose high half is 2 and low half
// 2^30, which scales back to 0.25.
inline float Fraction(uint64_t at) { return float(uint32_t(at)) * float(1.0 / FixedOne); }

// Unfiltered: interpolated straight into the sum.
template <bool Stereo>
void MixDirect(const float* data, int64_t last, double& position, double step, int count, float* __restrict out,
               Ramp& ramp) {
    float gl = ramp.left, gr = ramp.right;
    const float dl = ramp.stepLeft, dr = ramp.stepRight;
    uint64_t at = uint64_t(position * FixedOne);
    const uint64_t by = uint64_t(step * FixedOne);
    for (int i = 0; i < count; ++i) {
        // `last` is the clip's final index; holding the frame to last - 1 keeps the second point
        // inside the data even if rounding carries the position up to `last`.
        const int64_t i0 = Frame(at, last);
        const float frac = Fraction(at);
        at += by;
        float l, r;
        if constexpr (Stereo) {
            const float* p = data + 2 * i0;
            l = p[0] + (p[2] - p[0]) * frac;
            r = p[1] + (p[3] - p[1]) * frac;
        } else {
            const float* p = data + i0;
            l = r = p[0] + (p[1] - p[0]) * frac;
        }
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
        gl += dl;
        gr += dr;
    }
    // Advanced from the double, not from `at`, so the truncated fixed-point step cannot drift
    // beyond one run.
    position += step * count;
    ramp.left = gl;
    ramp.right = gr;
}

// Through the voice's N filter sections: a chunk at a time is interpolated, filtered and added in.
template <bool Stereo, int N>
void MixFiltered(const float* data, int64_t last, double& position, double step, int count, float* __restrict out,
                 Ramp& ramp, FilterChain* filter) {
    float gl = ramp.left, gr = ramp.right;
    const float dl = ramp.stepLeft, dr = ramp.stepRight;
    // A mono clip is filtered once and feeds both outputs, so it needs no right buffer.
    float left[Chunk], right[Stereo ? Chunk : 1];
    for (int done = 0; done < count; done += Chunk) {
        const int n = std::min(Chunk, count - done);
        uint64_t at = uint64_t(position * FixedOne);
        const uint64_t by = uint64_t(step * FixedOne);
        for (int i = 0; i < n; ++i) {
            const int64_t i0 = Frame(at, last);
            const float frac = Fraction(at);
            at += by;
            if constexpr (Stereo) {
                const float* p = data + 2 * i0;
                left[i] = p[0] + (p[2] - p[0]) * frac;
                right[i] = p[1] + (p[3] - p[1]) * frac;
            } else {
                const float* p = data + i0;
                left[i] = p[0] + (p[1] - p[0]) * frac;
            }
        }
        position += step * n;
        // Gains are applied after the filter, so a fade also takes down whatever is still ringing
        // in it.
        filter[0].RunBlock<N>(left, n);
        if constexpr (Stereo) filter[1].RunBlock<N>(right, n);
        float* o = out + 2 * done;
        for (int i = 0; i < n; ++i) {
            o[2 * i] += left[i] * gl;
            o[2 * i + 1] += (Stereo ? right[i] : left[i]) * gr;
            gl += dl;
            gr += dr;
        }
    }
    ramp.left = gl;
    ramp.right = gr;
}

// Gives the direct and filtered loops one signature, so that both fit the table below.
template <bool Stereo, int N>
void MixRun(const float* data, int64_t last, double& position, double step, int count, float* out, Ramp& ramp,
            FilterChain* filter) {
    if constexpr (N == 0)
        MixDirect<Stereo>(data, last, position, step, count, out, ramp);
    else
        MixFiltered<Stereo, N>(data, last, position, step, count, out, ramp, filter);
}

using RunFunction = void (*)(const float*, int64_t, double&, double, int, float*, Ramp&, FilterChain*);

// Expands to MixRun for 0, 1, 2 and so on up to MaxSections, so an entry's index is its section
// count.
template <bool Stereo, size_t... N>
constexpr std::array<RunFunction, sizeof...(N)> RunsBySections(std::index_sequence<N...>) {
    return {MixRun<Stereo, int(N)>...};
}
constexpr auto Sections = std::make_index_sequence<FilterChain::MaxSections + 1>();
constexpr std::array<RunFunction, FilterChain::MaxSections + 1> Runs[2] = {RunsBySections<false>(Sections),
                                                                           RunsBySections<true>(Sections)};

} // namespace

// limiter_ is built from deviceRate_, which must therefore stay declared before it in the class.
Mixer::Mixer(int deviceRate, const LimiterSettings& limiter)
    : deviceRate_(deviceRate > 0 ? deviceRate : 48000), limiter_(deviceRate_, limiter) {}

void Mixer::SetRate(Voice& v, float pitch) const {
    const float p = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 4.0f) : 1.0f;
    // A 44100 Hz clip on a 48000 Hz device steps 0.91875 frames at pitch 1 and 1.8375 at pitch 2.
    v.step = v.clip ? double(p) * v.clip->SampleRate() / deviceRate_ : 0.0;
}

void Mixer::Apply(const MixCommand& c) {
    if (c.voice >= MaxVoices) return;
    Voice& v = voices_[c.voice];
    switch (c.type) {
    case MixCommand::Type::Start:
        // Cleared before the clip is checked, so a start without a usable clip still ends whatever
        // the voice was playing.
        v = Voice{};
        if (!c.clip || c.clip->Empty()) return;
        v.clip = c.clip;
        v.active = true;
        v.loop = c.loop;
        v.paused = c.paused;
        // A start beyond the end lands on the last frame, for loops too: it is clamped, not
        // wrapped.
        v.position = std::clamp(c.seconds * c.clip->SampleRate(), 0.0, double(c.clip->Frames() - 1));
        SetRate(v, c.pitch);
        if (c.filter)
            for (FilterChain& chain : v.filter) chain.Design(*c.filter, deviceRate_);
        // A start goes straight to its gain: ramping it in would blunt the attack of short clips.
        v.gainLeft = v.targetLeft = c.gainLeft;
        v.gainRight = v.targetRight = c.gainRight;
        return;
    case MixCommand::Type::Update:
        // A voice that does not loop goes inactive by itself at its end, so commands for it can
        // still arrive afterwards; they are dropped.
        if (!v.active) return;
        v.loop = c.loop;
        v.paused = c.paused;
        // Only the targets move here; the next mixed block ramps the gains to them.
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
        // The voice stays active so that the next Render can fade it out and then retire it.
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
    // Render has already turned away frames <= 0, which would break this division.
    const float inv = 1.0f / float(frames);
    Ramp g{v.gainLeft, v.gainRight, (v.targetLeft - v.gainLeft) * inv, (v.targetRight - v.gainRight) * inv};
    FilterChain* filter = v.filter;
    // Apply gives both chains the same design, so the first one's count serves for both.
    const RunFunction run = Runs[stereo][size_t(filter[0].Count())];
    double pos = v.position;
    const double step = v.step;
    int done = 0;
    while (done < frames) {
        int count = frames - done;
        if (n >= 2 && pos < double(n - 1)) {
            // How many frames start before the last one. With n = 100, pos = 97.5 and step = 1 it
            // is 1; at 98.5 it is 0, and that frame is made below from 98 and 99. The cap is taken
            // in double because a tiny step can give a quotient too big for an int. A step of 0
            // holds its place for the whole block.
            if (step > 0.0) count = int(std::min(double(count), std::floor((double(n - 1) - pos) / step)));
            if (count > 0) {
                run(data, n - 1, pos, step, count, out + 2 * done, g, filter);
                done += count;
                continue;
            }
        }
        // The last frame of the clip: its second point is the start of the loop, or silence.
        const int64_t i0 = std::min(int64_t(pos), n - 1);
        const float frac = float(pos - double(i0));
        const int64_t i1 = i0 + 1 < n ? i0 + 1 : 0;
        const bool silentNext = i0 + 1 >= n && !v.loop;
        float l, r;
        if (stereo) {
            const float l1 = silentNext ? 0.0f : data[2 * i1], r1 = silentNext ? 0.0f : data[2 * i1 + 1];
            l = data[2 * i0] + (l1 - data[2 * i0]) * frac;
            r = data[2 * i0 + 1] + (r1 - data[2 * i0 + 1]) * frac;
        } else {
            const float s1 = silentNext ? 0.0f : data[i1];
            l = r = data[i0] + (s1 - data[i0]) * frac;
        }
        // Uses the same chains as the runs, so the sound stays filtered across the loop point.
        if (!filter[0].Empty()) {
            l = filter[0].Run(l);
            r = stereo ? filter[1].Run(r) : l;
        }
        out[2 * done] += l * g.left;
        out[2 * done + 1] += r * g.right;
        g.left += g.stepLeft;
        g.right += g.stepRight;
        pos += step;
        ++done;
        // The end is n, not n - 1, so the last frame gets its full stretch towards the loop start
        // or silence.
        if (pos >= double(n)) {
            if (!v.loop) {
                v.active = false;
                break;
            }
            // A step can be longer than the clip: with n = 3, 2.5 + 4 = 6.5 must become 0.5, which
            // one subtraction would not reach.
            pos = std::fmod(pos, double(n));
        }
    }
    v.position = pos;
    // Set outright to drop the ramp's rounding error; Render's test for silence needs an exact
    // zero.
    v.gainLeft = v.targetLeft;
    v.gainRight = v.targetRight;
}

// Moves on by the whole block at once, with the same end and wrap rules as MixVoice, so a layer
// faded back in is still in step with the others.
void Mixer::SkipVoice(Voice& v, int frames) {
    const double n = double(v.clip->Frames());
    double pos = v.position + v.step * frames;
    if (pos >= n) {
        if (!v.loop) {
            v.active = false;
            return;
        }
        pos = std::fmod(pos, n);
    }
    v.position = pos;
}

void Mixer::Render(float* stereo, int frames) {
    if (frames <= 0) return;
    std::memset(stereo, 0, sizeof(float) * size_t(frames) * 2);
    for (Voice& v : voices_) {
        if (!v.active) continue;
        if (v.paused) {
            // A paused voice is not being heard, so its stop needs no fade.
            if (v.stopping) v.active = false;
            continue;
        }
        // A voice held at silence (a crossfaded-out layer) keeps its place without being mixed.
        if (v.gainLeft == 0.0f && v.gainRight == 0.0f && v.targetLeft == 0.0f && v.targetRight == 0.0f)
            SkipVoice(v, frames);
        else
            MixVoice(v, stereo, frames);
        // The block just rendered has taken the gains to the zero targets set by Stop, so nothing
        // is cut off.
        if (v.stopping) v.active = false;
    }
    limiter_.Process(stereo, frames);
}

// Paused and stopping voices count too.
int Mixer::ActiveVoices() const {
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

bool Mixer::IsVoiceActive(int voice) const { return voice >= 0 && voice < MaxVoices && voices_[size_t(voice)].active; }

double Mixer::VoicePosition(int voice) const {
    // Also keeps the clip from being read for an idle voice, which may have none.
    if (!IsVoiceActive(voice)) return 0.0;
    const Voice& v = voices_[size_t(voice)];
    return v.position / v.clip->SampleRate();
}

} // namespace Platform
