#include "Scripts/Audio/GameClips.h"

#include "Scripts/Audio/PropClips.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMeasure.h"
#include "platform/audio/ClipSynth.h"

namespace Vordane::GameClips {
namespace {
using Platform::AudioClip;
using namespace Platform::Synth;

float At(size_t frame, int rate) { return float(frame) / float(rate); }

// Sums a sine per sample by rotating a phasor: exact enough over a few seconds and far cheaper than
// calling sin for every partial of every sample.
void AddPartial(Buffer& out, double hz, float amplitude, double phase, int rate) {
    const double w = TwoPi * hz / rate;
    const double cw = std::cos(w), sw = std::sin(w);
    double c = std::cos(phase), s = std::sin(phase);
    for (float& x : out) {
        x += amplitude * float(s);
        const double next = c * cw - s * sw;
        s = s * cw + c * sw;
        c = next;
    }
}

AudioClip Leveled(const char* name, int channels, int rate, Buffer samples);

// Adds a raised-cosine bump `width` frames wide centred on `at` (fractional) to a loop, wrapping round.
void AddBump(Buffer& loop, double at, double width, float amplitude) {
    const int64_t n = int64_t(loop.size());
    const int64_t first = int64_t(std::floor(at - 0.5 * width)), last = int64_t(std::ceil(at + 0.5 * width));
    for (int64_t i = first; i <= last; ++i) {
        const double u = (double(i) - at) / width;
        if (std::fabs(u) >= 0.5) continue;
        loop[size_t(((i % n) + n) % n)] += amplitude * float(0.5 + 0.5 * std::cos(TwoPi * u));
    }
}

// An inline four at speed (engine pitch; 1 is 3000 rpm) and load, made from what a listener by the
// tailpipe hears: one exhaust pulse per firing (two per turn) with a little of each cylinder's own
// strength and timing, so the harmonics fall on the firing order's series, rung through the pipe's
// resonances, plus combustion rasp riding on each firing and the intake's breath. On load the pulses
// are sharp, even and strong and the rasp loud (bright); off load they are soft and uneven (a duller
// burble). The loop holds a whole number of engine cycles (about a second), and every filter has run
// two loops before the one kept, so the end runs on into the start.
Buffer EngineLoop(float speed, float load, int rate, uint64_t seed) {
    constexpr double ReferenceRpm = 3000.0;
    const double cycleHz = speed * ReferenceRpm / 120.0; // four strokes: a cycle is two turns
    const int cycles = std::max(2, int(std::lround(cycleHz)));
    const size_t n = size_t(std::llround(cycles * rate / cycleHz));
    const int firings = 4 * cycles;
    const double spacing = double(n) / firings;
    Rng rng(seed);

    static constexpr float CylinderGain[4] = {1.0f, 0.86f, 1.1f, 0.93f};
    static constexpr float CylinderShift[4] = {0.0f, 0.03f, -0.02f, 0.012f}; // of a firing interval
    const double width = (0.0004 + 0.0006 * (1.0f - load)) * rate;
    const float jitter = 0.04f + 0.22f * (1.0f - load);
    Buffer pulses(n, 0.0f), fire(n, 0.0f);
    const size_t burst = size_t(0.004 * rate);
    for (int k = 0; k < firings; ++k) {
        const int c = k % 4;
        const double at = (k + CylinderShift[c]) * spacing;
        const float amp = CylinderGain[c] * (1.0f + jitter * rng.Bipolar());
        // A pressure pulse and the pipe's rarefaction spread over the rest of the interval: no net push,
        // so nothing below the firing, but the firing itself kept.
        AddBump(pulses, at, width, amp);
        AddBump(pulses, at + 0.5 * spacing, 0.6 * spacing, -amp * float(width / (0.6 * spacing)));
        for (size_t j = 0; j < burst; ++j)
            fire[(size_t(at) + j) % n] += amp * std::exp(-float(j) / (0.0012f * float(rate)));
    }
    Buffer noise(n);
    for (float& x : noise) x = rng.Bipolar();

    // Each harmonic of the pulses a little weaker than the one below (a one-pole low-pass), less so on
    // load; then the pipe, the silencer's chamber and the tailpipe's ring.
    const float rolloff = 1.0f - std::exp(-float(TwoPi) * (500.0f + 900.0f * load) / float(rate));
    Svf pipe(rate, 160.0f, 1.5f), chamber(rate, 520.0f, 2.0f), ring(rate, 1300.0f, 2.5f);
    Svf rasp(rate, 2600.0f, 0.9f), intake(rate, 850.0f, 1.2f);
    const float raspLevel = 0.06f + 0.24f * load, breathLevel = 0.06f - 0.04f * load;
    float smooth = 0.0f;
    Buffer out(n);
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < n; ++i) {
            const float p = pulses[i];
            smooth += rolloff * (p - smooth);
            const float shaped = 8.0f * smooth;
            const float tone = shaped + 0.3f * pipe.Band(shaped) + 0.3f * chamber.Band(shaped) + 0.2f * ring.Band(p);
            const float combustion = raspLevel * rasp.Band(noise[i]) * fire[i];
            const float breath = breathLevel * intake.Band(noise[(i + n / 2) % n]);
            out[i] = tone + combustion + breath;
        }
    Normalize(out, 1.0f);
    const float drive = 1.3f + 0.7f * load;
    for (float& x : out) x = SoftClip(x, drive);
    RemoveMean(out);
    RotateToZeroCrossing(out);
    return out;
}

// Idle is made at the kit's engine pitch for revs 0 (VehicleAudio2017::PitchMin); the rest at low, mid and
// high revs, once on the throttle and once off it.
constexpr EngineLayer AllEngineLayers[] = {
    {Engine, 0.4343f, 0.0f},    {EngineLow, 0.75f, 1.0f},   {EngineLowOff, 0.75f, 0.0f},  {EngineMid, 1.1f, 1.0f},
    {EngineMidOff, 1.1f, 0.0f}, {EngineHigh, 1.55f, 1.0f}, {EngineHighOff, 1.55f, 0.0f},
};

AudioClip MakeEngineLayer(const char* name, int rate) {
    for (size_t i = 0; i < std::size(AllEngineLayers); ++i) {
        const EngineLayer& layer = AllEngineLayers[i];
        if (std::string_view(layer.clip) != name) continue;
        Buffer loop = EngineLoop(layer.speed, layer.load, rate, 101 + i);
        return Leveled(name, 1, rate, std::move(loop));
    }
    return AudioClip(name, 1, rate, {});
}

AudioClip MakeEngine(int rate) { return MakeEngineLayer(Engine, rate); }
AudioClip MakeEngineLow(int rate) { return MakeEngineLayer(EngineLow, rate); }
AudioClip MakeEngineLowOff(int rate) { return MakeEngineLayer(EngineLowOff, rate); }
AudioClip MakeEngineMid(int rate) { return MakeEngineLayer(EngineMid, rate); }
AudioClip MakeEngineMidOff(int rate) { return MakeEngineLayer(EngineMidOff, rate); }
AudioClip MakeEngineHigh(int rate) { return MakeEngineLayer(EngineHigh, rate); }
AudioClip MakeEngineHighOff(int rate) { return MakeEngineLayer(EngineHighOff, rate); }

// The gate's metal click (1-3 kHz, where a phone speaker plays it), the gear engaging a beat later and
// a light knock of the lever: a tick, not a bass thud that booms on headphones and vanishes on a phone.
AudioClip MakeGearShift(int rate) {
    Buffer b = Silence(0.2f, rate);
    Rng rng(202);
    Svf gate(rate, 2200.0f, 3.0f), engage(rate, 1600.0f, 4.0f), air(rate, 2800.0f, 0.8f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = At(i, rate);
        const float knock = float(std::sin(TwoPi * 420.0 * t)) * AttackDecay(t, 0.001f, 0.012f);
        const float noise = rng.Bipolar();
        const float metal = gate.Band(noise) * AttackDecay(t, 0.0005f, 0.012f) +
                            0.8f * engage.Band(noise) * AttackDecay(t - 0.06f, 0.0005f, 0.01f);
        const float breath = air.Band(rng.Bipolar()) * AttackDecay(t - 0.01f, 0.01f, 0.05f);
        b[i] = 0.25f * knock + 1.0f * metal + 0.1f * breath;
    }
    FadeOut(b, 1, 0.01f, rate);
    return Leveled(GearShift, 1, rate, std::move(b));
}

// Body thump, crunching debris, ringing panels (a few inharmonic modes struck twice) and glass.
AudioClip MakeCrash(int rate) {
    Buffer b = Silence(1.6f, rate);
    Rng rng(303);
    struct Mode {
        float hz, tau, amp;
    };
    static constexpr Mode Modes[] = {{317, 0.5f, 1.0f},  {512, 0.42f, 0.8f},  {783, 0.35f, 0.7f}, {1129, 0.3f, 0.6f},
                                     {1652, 0.22f, 0.5f}, {2390, 0.16f, 0.4f}, {3311, 0.12f, 0.3f}};
    float modePhase[std::size(Modes)];
    for (float& p : modePhase) p = rng.Uniform() * float(TwoPi);
    struct Ping {
        float at, hz, tau, amp;
    };
    std::array<Ping, 28> glass;
    for (Ping& p : glass) {
        p.at = 0.03f + 0.65f * std::pow(rng.Uniform(), 1.5f);
        p.hz = rng.Range(3500.0f, 7500.0f);
        p.tau = rng.Range(0.012f, 0.04f);
        p.amp = rng.Range(0.3f, 1.0f) * (1.0f - p.at);
    }
    Svf crunch(rate);
    double thumpPhase = 0.0;
    float crackle = 0.0f, nextCrackle = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = At(i, rate);
        thumpPhase += TwoPi * (38.0 + 62.0 * std::exp(-t / 0.07)) / rate;
        const float thump = float(std::sin(thumpPhase)) * AttackDecay(t, 0.003f, 0.12f);
        if (t >= nextCrackle) {
            crackle = rng.Uniform() < 0.85f * std::exp(-t / 0.35f) ? rng.Range(0.4f, 1.0f) : 0.0f;
            nextCrackle = t + rng.Range(0.003f, 0.012f);
        }
        crunch.Set(600.0f + 5400.0f * std::exp(-t / 0.15f), 0.7f);
        const float debris =
            crunch.Low(rng.Bipolar()) * (AttackDecay(t, 0.001f, 0.18f) + 0.6f * crackle * std::exp(-t / 0.5f));
        float metal = 0.0f;
        for (size_t m = 0; m < std::size(Modes); ++m) {
            const Mode& mode = Modes[m];
            const float strike = AttackDecay(t, 0.001f, mode.tau) + 0.5f * AttackDecay(t - 0.12f, 0.001f, 0.8f * mode.tau);
            metal += mode.amp * strike * float(std::sin(TwoPi * mode.hz * t + modePhase[m]));
        }
        float shards = 0.0f;
        for (const Ping& p : glass) {
            const float u = t - p.at;
            if (u < 0.0f || u > 6.0f * p.tau) continue;
            shards += p.amp * AttackDecay(u, 0.0005f, p.tau) * float(std::sin(TwoPi * p.hz * u));
        }
        b[i] = 0.9f * thump + 0.8f * debris + 0.25f * metal + 0.12f * shards;
    }
    FadeOut(b, 1, 0.08f, rate);
    return Leveled(Crash, 1, rate, std::move(b));
}

// A jump's landing: the body's low thump as the springs bottom out, the knock of the bump stops and
// a short rattle of the suspension's metal; no glass, no crunch (nothing breaks).
AudioClip MakeLanding(int rate) {
    Buffer b = Silence(0.7f, rate);
    Rng rng(404);
    Svf knock(rate, 260.0f, 1.8f), rattle(rate, 1900.0f, 3.0f);
    double phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = At(i, rate);
        phase += TwoPi * (42.0 + 48.0 * std::exp(-t / 0.05)) / rate;
        const float thump = float(std::sin(phase)) * AttackDecay(t, 0.004f, 0.16f);
        const float noise = rng.Bipolar();
        const float stops = knock.Band(noise) * (AttackDecay(t, 0.001f, 0.025f) + 0.6f * AttackDecay(t - 0.018f, 0.001f, 0.02f));
        const float metal = rattle.Band(noise) * AttackDecay(t - 0.01f, 0.002f, 0.09f) * (0.6f + 0.4f * float(std::sin(TwoPi * 23.0 * t)));
        b[i] = 1.0f * thump + 0.7f * stops + 0.15f * metal;
    }
    FadeOut(b, 1, 0.05f, rate);
    return Leveled(Landing, 1, rate, std::move(b));
}

// Tyre squeal: a wavering tone near 1 kHz over resonant rubber noise. The tone's wobble and swell use
// whole cycles of the two-second loop, and its phase is written in closed form so that it meets itself.
AudioClip MakeSkid(int rate) {
    const size_t n = 2 * size_t(rate);
    const size_t fade = size_t(rate) / 5;
    Rng rng(404);
    Buffer squeal(n + fade), rubber(n + fade), hiss(n + fade);
    Svf squealBand(rate, 1100.0f, 12.0f), rubberBand(rate, 2300.0f, 8.0f), hissBand(rate, 4000.0f, 0.7f);
    for (size_t i = 0; i < n + fade; ++i) {
        squeal[i] = squealBand.Band(rng.Bipolar());
        rubber[i] = rubberBand.Band(rng.Bipolar());
        hiss[i] = hissBand.Band(rng.Bipolar());
    }
    Buffer noise[3] = {SeamlessLoop(squeal, n, fade), SeamlessLoop(rubber, n, fade), SeamlessLoop(hiss, n, fade)};
    for (Buffer& part : noise) Normalize(part, 1.0f);
    Buffer out(n);
    constexpr double Base = 1050.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double phase = TwoPi * Base *
                             (t - 0.012 / (TwoPi * 5.0) * std::cos(TwoPi * 5.0 * t) -
                              0.006 / (TwoPi * 1.5) * std::cos(TwoPi * 1.5 * t + 1.0));
        const float tone = float(std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.1 * std::sin(3.0 * phase));
        const float tremolo = float((0.75 + 0.25 * std::sin(TwoPi * 7.0 * t)) * (0.85 + 0.15 * std::sin(TwoPi * 0.5 * t)));
        const float rough = 0.6f * noise[0][i] + 0.35f * noise[1][i] + 0.05f * noise[2][i];
        out[i] = SoftClip(0.45f * tone * tremolo + 0.55f * rough, 1.2f);
    }
    RemoveMean(out);
    RotateToZeroCrossing(out);
    return Leveled(Skid, 1, rate, std::move(out));
}

// A dual horn: two buzzy notes a major third apart, each with the diaphragm's resonance near 2.6 kHz
// and a twin one hertz off for a little beating. Whole-hertz partials make the one-second loop exact.
AudioClip MakeHorn(int rate) {
    const size_t n = size_t(rate);
    Rng rng(505);
    Buffer tone(n, 0.0f);
    for (const int base : {415, 523}) {
        for (int k = 1; base * k < 7000; ++k) {
            const float hz = float(base * k);
            const float a = (1.0f + 2.0f * Bump(hz, 2600.0f, 900.0f)) / std::pow(float(k), 0.8f);
            AddPartial(tone, hz, a, rng.Uniform() * TwoPi, rate);
            AddPartial(tone, hz + 1.0, 0.25f * a, rng.Uniform() * TwoPi, rate);
        }
    }
    Normalize(tone, 1.0f);
    for (float& x : tone) x = SoftClip(x, 1.5f);
    RemoveMean(tone);
    RotateToZeroCrossing(tone);
    return Leveled(Horn, 1, rate, std::move(tone));
}

// Two struck bars a fifth apart (C6 then G6) with their bar overtones, in a small room.
AudioClip MakeCheckpoint(int rate) {
    Buffer b = Silence(0.9f, rate);
    struct Note {
        float at, hz;
    };
    const Note notes[] = {{0.0f, NoteHz(84)}, {0.085f, NoteHz(91)}};
    struct Partial {
        float ratio, amp, tau;
    };
    static constexpr Partial Partials[] = {{0.5f, 0.2f, 0.3f}, {1.0f, 1.0f, 0.35f}, {2.756f, 0.3f, 0.12f}, {5.404f, 0.1f, 0.05f}};
    Reverb room(rate, 0.7f, 0.4f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = At(i, rate);
        float dry = 0.0f;
        for (const Note& note : notes) {
            const float u = t - note.at;
            if (u < 0.0f) continue;
            for (const Partial& p : Partials)
                dry += p.amp * AttackDecay(u, 0.002f, p.tau) * float(std::sin(TwoPi * note.hz * p.ratio * u));
        }
        float l, r;
        room.Process(dry, l, r);
        b[i] = dry + 0.25f * 0.5f * (l + r);
    }
    FadeOut(b, 1, 0.05f, rate);
    return Leveled(Checkpoint, 1, rate, std::move(b));
}

// Brass fanfare in stereo: G4 C5 E5 G5 then a held C major chord over C4, with a cymbal swell.
AudioClip MakeFinish(int rate) {
    constexpr float Length = 2.6f;
    const size_t frames = size_t(Length * float(rate));
    Buffer out(frames * 2, 0.0f);
    struct Note {
        float at, gate, midi, pan, level;
    };
    static constexpr Note Notes[] = {
        {0.00f, 0.13f, 67, -0.2f, 1.0f}, {0.15f, 0.13f, 72, 0.0f, 1.0f},  {0.30f, 0.13f, 76, 0.2f, 1.0f},
        {0.45f, 0.30f, 79, 0.0f, 1.0f},  {0.80f, 1.20f, 72, -0.35f, 0.7f}, {0.80f, 1.20f, 76, 0.35f, 0.7f},
        {0.80f, 1.20f, 79, -0.15f, 0.7f}, {0.80f, 1.20f, 84, 0.15f, 0.8f}, {0.80f, 1.20f, 60, 0.0f, 0.5f}};
    constexpr float Release = 0.18f;
    for (const Note& note : Notes) {
        Oscillator a(rate, 0.0), b(rate, 0.37);
        Svf filter(rate);
        const float hz = NoteHz(note.midi);
        const size_t first = size_t(note.at * float(rate));
        const size_t last = std::min(frames, size_t((note.at + note.gate + Release) * float(rate)));
        const float left = note.level * (note.pan > 0.0f ? 1.0f - note.pan : 1.0f);
        const float right = note.level * (note.pan < 0.0f ? 1.0f + note.pan : 1.0f);
        for (size_t i = first; i < last; ++i) {
            const float u = At(i, rate) - note.at;
            // Held notes get a vibrato that grows in after a quarter second.
            const float depth = note.gate > 0.25f ? 0.004f * std::min(1.0f, std::max(0.0f, u - 0.25f) / 0.3f) : 0.0f;
            const float f = hz * (1.0f + depth * float(std::sin(TwoPi * 5.5 * u)));
            const float env = Adsr(u, 0.02f, 0.12f, 0.75f, Release, note.gate);
            // The brass "blat": the filter opens with the attack and settles.
            filter.Set(500.0f + 3800.0f * AttackDecay(u, 0.04f, 0.25f) * (0.5f + 0.5f * env), 0.9f);
            const float s = filter.Low(0.5f * (a.Saw(f * 1.004f) + b.Saw(f * 0.996f))) * env;
            out[2 * i] += s * left;
            out[2 * i + 1] += s * right;
        }
    }
    Rng rng(606);
    Svf cymbalL(rate, 5000.0f, 0.7f), cymbalR(rate, 5000.0f, 0.7f);
    Reverb hall(rate, 0.8f, 0.35f);
    for (size_t i = 0; i < frames; ++i) {
        const float swell = 0.05f * AttackDecay(At(i, rate) - 0.8f, 0.005f, 0.7f);
        out[2 * i] += swell * cymbalL.High(rng.Bipolar());
        out[2 * i + 1] += swell * cymbalR.High(rng.Bipolar());
        float l, r;
        hall.Process(0.5f * (out[2 * i] + out[2 * i + 1]), l, r);
        out[2 * i] += 0.2f * l;
        out[2 * i + 1] += 0.2f * r;
    }
    FadeOut(out, 2, 0.1f, rate);
    return Leveled(Finish, 2, rate, std::move(out));
}

// The sad trombone: four falling notes through a plunger "wah", the last one drooping with vibrato.
AudioClip MakeLevelLost(int rate) {
    Buffer b = Silence(2.4f, rate);
    struct Note {
        float at, gate, midi;
    };
    static constexpr Note Notes[] = {{0.0f, 0.40f, 67}, {0.45f, 0.40f, 66}, {0.90f, 0.40f, 65}, {1.35f, 0.85f, 64}};
    constexpr float Release = 0.12f;
    for (size_t k = 0; k < std::size(Notes); ++k) {
        const Note& note = Notes[k];
        const bool last = k + 1 == std::size(Notes);
        Oscillator osc(rate);
        Svf wah(rate);
        const size_t first = size_t(note.at * float(rate));
        const size_t end = std::min(b.size(), size_t((note.at + note.gate + Release) * float(rate)));
        for (size_t i = first; i < end; ++i) {
            const float u = At(i, rate) - note.at;
            const float progress = std::min(1.0f, u / note.gate);
            float hz = NoteHz(note.midi);
            float cutoff;
            if (last) {
                hz *= (1.0f - 0.03f * progress * progress) * (1.0f + 0.006f * float(std::sin(TwoPi * 5.0 * u)));
                cutoff = 300.0f + 900.0f * (0.5f + 0.5f * float(std::sin(TwoPi * 5.0 * u))) * (1.0f - 0.6f * progress);
            } else {
                cutoff = 250.0f + 1400.0f * std::pow(float(std::sin(TwoPi * 0.5 * progress)), 1.5f);
            }
            wah.Set(cutoff, 2.5f);
            b[i] += wah.Low(osc.Saw(hz)) * Adsr(u, 0.03f, 0.1f, 0.8f, Release, note.gate);
        }
    }
    Reverb room(rate, 0.6f, 0.5f);
    for (float& x : b) {
        float l, r;
        room.Process(x, l, r);
        x += 0.18f * 0.5f * (l + r);
    }
    FadeOut(b, 1, 0.08f, rate);
    return Leveled(LevelLost, 1, rate, std::move(b));
}

// Warning beeps, high-low twice a second; silent at both ends, so the loop is seamless.
AudioClip MakeAlarm(int rate) {
    Buffer b = Silence(1.0f, rate);
    constexpr float Beep = 0.2f, Edge = 0.004f;
    const float starts[] = {0.0f, 0.25f, 0.5f, 0.75f};
    const float pitches[] = {880.0f, 660.0f, 880.0f, 660.0f};
    for (size_t k = 0; k < 4; ++k) {
        const size_t first = size_t(starts[k] * float(rate)), count = size_t(Beep * float(rate));
        for (size_t j = 0; j < count; ++j) {
            const float u = At(j, rate);
            const float edge = std::min({1.0f, u / Edge, (Beep - u) / Edge});
            const float ramp = 0.5f - 0.5f * float(std::cos(TwoPi * 0.5 * std::max(0.0f, edge)));
            const double w = TwoPi * pitches[k] * u;
            const float s = float(std::sin(w) + 0.25 * std::sin(3 * w) + 0.1 * std::sin(5 * w) + 0.05 * std::sin(7 * w));
            b[first + j] = s * ramp;
        }
    }
    return Leveled(Alarm, 1, rate, std::move(b));
}

// A soft UI tick: a noise snap, a short high blip and a wooden low "thock".
AudioClip MakeClick(int rate) {
    Buffer b = Silence(0.06f, rate);
    Rng rng(707);
    Svf snap(rate, 2000.0f, 0.7f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = At(i, rate);
        const float noise = snap.High(rng.Bipolar()) * AttackDecay(t, 0.0003f, 0.0015f);
        const float tick = float(std::sin(TwoPi * 1900.0 * t)) * AttackDecay(t, 0.0005f, 0.010f);
        const float thock = float(std::sin(TwoPi * 320.0 * t)) * AttackDecay(t, 0.001f, 0.014f);
        b[i] = 0.5f * noise + 0.35f * tick + 0.45f * thock;
    }
    FadeOut(b, 1, 0.005f, rate);
    return Leveled(Click, 1, rate, std::move(b));
}

// Coins landing on each other under a bright two-note pick-up (B5 then E6).
AudioClip MakeCoins(int rate) {
    Buffer b = Silence(0.75f, rate);
    Rng rng(808);
    struct Clink {
        float at, hz, level;
    };
    std::array<Clink, 5> clinks = {{{0.0f, 0, 1.0f}, {0.055f, 0, 0.8f}, {0.12f, 0, 0.75f}, {0.2f, 0, 0.6f}, {0.29f, 0, 0.5f}}};
    for (Clink& c : clinks) c.hz = rng.Range(3800.0f, 5200.0f);
    struct Partial {
        float ratio, amp, tau;
    };
    static constexpr Partial Ring[] = {{1.0f, 1.0f, 0.09f}, {1.59f, 0.6f, 0.06f}, {2.33f, 0.4f, 0.04f}, {3.1f, 0.25f, 0.03f}};
    Reverb room(rate, 0.5f, 0.5f);
    const float b5 = NoteHz(83), e6 = NoteHz(88);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = At(i, rate);
        float coins = 0.0f;
        for (const Clink& c : clinks) {
            const float u = t - c.at;
            if (u < 0.0f || u > 0.4f) continue;
            for (const Partial& p : Ring)
                coins += c.level * p.amp * AttackDecay(u, 0.0003f, p.tau) * float(std::sin(TwoPi * c.hz * p.ratio * u));
        }
        const bool first = t < 0.07f;
        const float hz = first ? b5 : e6;
        const float env = first ? std::min(1.0f, t / 0.002f) * std::min(1.0f, (0.07f - t) / 0.004f)
                                : AttackDecay(t - 0.07f, 0.002f, 0.18f);
        const double w = TwoPi * hz * t;
        const float bling = env * float(std::sin(w) + 0.2 * std::sin(3 * w) + 0.07 * std::sin(5 * w));
        const float dry = 0.55f * bling + 0.45f * coins * 0.4f;
        float l, r;
        room.Process(dry, l, r);
        b[i] = dry + 0.15f * 0.5f * (l + r);
    }
    FadeOut(b, 1, 0.05f, rate);
    return Leveled(Coins, 1, rate, std::move(b));
}

// A counted hit: a short dull knock on a panel with a bright tick on top, over in a quarter second.
AudioClip MakeSting(int rate) {
    Buffer b = Silence(0.25f, rate);
    Rng rng(909);
    Svf panel(rate, 900.0f, 3.0f), tick(rate, 2500.0f, 2.0f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = At(i, rate);
        const float knock = float(std::sin(TwoPi * 240.0 * t)) * AttackDecay(t, 0.001f, 0.03f);
        const float noise = rng.Bipolar();
        b[i] = 0.6f * knock + 0.8f * panel.Band(noise) * AttackDecay(t, 0.0005f, 0.04f) +
               0.5f * tick.Band(noise) * AttackDecay(t, 0.0003f, 0.008f);
    }
    FadeOut(b, 1, 0.02f, rate);
    return Leveled(Sting, 1, rate, std::move(b));
}

// A square-ish beep with soft edges; "GO!" is the octave above and held longer.
Buffer CountBeep(float hz, float length, int rate) {
    Buffer b = Silence(length, rate);
    constexpr float Edge = 0.005f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = At(i, rate);
        const float edge = std::min({1.0f, t / Edge, (length - t) / Edge});
        const double w = TwoPi * hz * t;
        b[i] = std::max(0.0f, edge) * float(std::sin(w) + 0.2 * std::sin(3 * w) + 0.08 * std::sin(5 * w));
    }
    return b;
}
AudioClip MakeCountdownBeep(int rate) { return Leveled(CountdownBeep, 1, rate, CountBeep(880.0f, 0.14f, rate)); }
AudioClip MakeCountdownGo(int rate) { return Leveled(CountdownGo, 1, rate, CountBeep(1760.0f, 0.45f, rate)); }

// Every clip's level, in one place. LUFS as played on both speakers (the engine's layers as heard
// through EngineBody), before the mixer's headroom. The order is the mix: a crash at least as loud as
// the horn, both over the engine (on the throttle louder than off it, louder with the revs), the car's
// other sounds around the engine, and the interface underneath, so it never covers the driving.
constexpr Recipe AllRecipes[] = {
    // The sounds scenes fetch by name.
    {Crash, false, -9.0f, MakeCrash},
    {Horn, true, -10.0f, MakeHorn},
    {Skid, true, -12.0f, MakeSkid},
    {Landing, false, -13.0f, MakeLanding}, // under a crash: a landing is a jolt, not damage
    {Engine, true, -16.0f, MakeEngine},
    {GearShift, false, -21.0f, MakeGearShift}, // a click under the engine, not a thud over it
    {Sting, false, -16.0f, MakeSting},
    {Finish, false, -18.0f, MakeFinish},
    {LevelLost, false, -18.0f, MakeLevelLost},
    {Alarm, true, -19.0f, MakeAlarm},
    {Checkpoint, false, -19.0f, MakeCheckpoint},
    {Coins, false, -20.0f, MakeCoins},
    {Click, false, -23.0f, MakeClick},
    {CountdownBeep, false, -20.0f, MakeCountdownBeep},
    {CountdownGo, false, -18.0f, MakeCountdownGo},
    // The engine's layers above idle.
    {EngineLow, true, -14.0f, MakeEngineLow},
    {EngineMid, true, -13.0f, MakeEngineMid},
    {EngineHigh, true, -12.0f, MakeEngineHigh},
    {EngineLowOff, true, -18.0f, MakeEngineLowOff},
    {EngineMidOff, true, -17.5f, MakeEngineMidOff},
    {EngineHighOff, true, -17.0f, MakeEngineHighOff},
};
constexpr size_t NamedSounds = 15;

// Peak of any clip: under full scale with a little to spare, whatever its loudness asks for.
constexpr float ClipCeiling = 0.95f;

bool IsEngineLayer(std::string_view name) {
    return std::any_of(std::begin(AllEngineLayers), std::end(AllEngineLayers),
                       [&](const EngineLayer& layer) { return name == layer.clip; });
}

AudioClip Leveled(const char* name, int channels, int rate, Buffer samples) {
    const Recipe* recipe = Find(name);
    double target = recipe ? recipe->loudness : -20.0;
    if (IsEngineLayer(name)) {
        // The body's resonances change how loud the engine is heard; level what comes out of them.
        Buffer heard = samples;
        EngineBody().Apply(heard, channels, rate);
        target -= Platform::Measure::Loudness(heard, channels, rate) - Platform::Measure::Loudness(samples, channels, rate);
    }
    NormalizeLoudness(samples, channels, rate, target, ClipCeiling, recipe && recipe->loop);
    return AudioClip(name, channels, rate, std::move(samples));
}

} // namespace

std::span<const Recipe> Recipes() { return std::span<const Recipe>(AllRecipes).first(NamedSounds); }

std::span<const Recipe> EngineLayerRecipes() { return std::span<const Recipe>(AllRecipes).subspan(NamedSounds); }

const Recipe* Find(std::string_view name) {
    for (const Recipe& recipe : AllRecipes)
        if (name == recipe.name) return &recipe;
    return nullptr;
}

std::span<const EngineLayer> EngineLayers() { return AllEngineLayers; }

Platform::AudioFilter EngineBody() {
    // Fixed in hertz, so the revs move the harmonics through them: the engine bay and the panels. The
    // high-pass takes what a phone speaker cannot play and would only spend headroom on.
    Platform::AudioFilter body;
    body.highPassHz = 70.0f;
    body.AddBand(180.0f, 0.8f, -3.0f);
    body.AddBand(650.0f, 1.2f, 4.0f);
    body.AddBand(1500.0f, 1.6f, 3.0f);
    body.AddBand(3200.0f, 2.0f, 2.0f);
    return body;
}

void Register(Platform::AudioClips& clips) {
    for (const Recipe& recipe : AllRecipes) clips.Register(recipe.name, Platform::AudioClips::RateRecipe(recipe.make));
    PropClips::Register(clips);
    clips.RegisterLayers(Engine, [](Platform::AudioClips& registry) {
        Platform::LoopLayers engine;
        for (const EngineLayer& layer : AllEngineLayers) engine.layers.push_back({registry.Get(layer.clip), layer.speed, layer.load});
        engine.filter = std::make_shared<const Platform::AudioFilter>(EngineBody());
        return engine;
    });
}

std::unique_ptr<Platform::AudioClips> Install(Platform::Runtime& runtime) {
    auto clips = Platform::AudioClips::Install(runtime);
    Register(*clips);
    return clips;
}

} // namespace Vordane::GameClips
