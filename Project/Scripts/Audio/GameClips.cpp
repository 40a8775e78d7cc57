#include "Scripts/Audio/GameClips.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/AudioClips.h"
#include "platform/audio/ClipSynth.h"

namespace Vordane::GameClips {
namespace {
using Platform::AudioClip;
using namespace Platform::Synth;

float At(size_t frame) { return float(frame) / float(Rate); }

AudioClip Mono(const char* name, Buffer samples) { return AudioClip(name, 1, Rate, std::move(samples)); }

// Sums a sine per sample by rotating a phasor: exact enough over a few seconds and far cheaper than
// calling sin for every partial of every sample.
void AddPartial(Buffer& out, double hz, float amplitude, double phase) {
    const double w = TwoPi * hz / Rate;
    const double cw = std::cos(w), sw = std::sin(w);
    double c = std::cos(phase), s = std::sin(phase);
    for (float& x : out) {
        x += amplitude * float(s);
        const double next = c * cw - s * sw;
        s = s * cw + c * sw;
        c = next;
    }
}

// Four-stroke four-cylinder at 3000 rpm when pitch is 1: 50 Hz crank, 100 firings a second. One
// second holds a whole number of cycles of every partial, so the loop has no seam.
AudioClip MakeEngine() {
    constexpr size_t n = Rate;
    constexpr int Firings = 100;
    Rng rng(101);
    Buffer tone(n, 0.0f);
    for (int k = 1; k <= 64; ++k) {
        const float hz = 50.0f * float(k);
        float a = 1.0f / std::pow(float(k), 1.1f);
        if (k % 2 == 0) a *= 2.2f;                                            // firing harmonics
        a *= 1.0f + 1.5f * Bump(hz, 350.0f, 120.0f) + 0.8f * Bump(hz, 1100.0f, 300.0f); // exhaust
        a /= 1.0f + std::pow(hz / 1400.0f, 4.0f);
        AddPartial(tone, hz, a, rng.Uniform() * TwoPi);
    }
    Normalize(tone, 1.0f);
    // No two firings are quite alike; the unevenness repeats with the loop.
    std::array<float, Firings> jitter;
    for (float& j : jitter) j = rng.Bipolar();
    for (size_t i = 0; i < n; ++i) {
        const double f = double(i) * Firings / double(n);
        const int k = int(f);
        const float u = float(f - k), smooth = u * u * (3.0f - 2.0f * u);
        const float j = jitter[size_t(k)] + (jitter[size_t((k + 1) % Firings)] - jitter[size_t(k)]) * smooth;
        tone[i] *= 1.0f + 0.15f * j;
    }
    // Intake and exhaust breath: band noise, pulsed by each firing.
    const size_t fade = n / 10;
    Buffer raw(n + fade);
    Svf band(700.0f, 0.8f);
    for (float& x : raw) x = band.Band(rng.Bipolar());
    Buffer breath = SeamlessLoop(raw, n, fade);
    Normalize(breath, 1.0f);
    Buffer out(n);
    for (size_t i = 0; i < n; ++i) {
        const float pulse = float(std::pow(0.5 + 0.5 * std::cos(TwoPi * Firings * double(i) / double(n)), 4.0));
        out[i] = SoftClip(0.75f * tone[i] + 0.3f * pulse * breath[i], 1.6f);
    }
    RemoveMean(out);
    Normalize(out, 0.85f);
    RotateToZeroCrossing(out);
    return Mono(Engine, std::move(out));
}

// The lever's low knock, the metal tick of the gate and of the gear engaging, a breath of air.
AudioClip MakeGearShift() {
    Buffer b = Silence(0.35f);
    Rng rng(202);
    Svf gate(2500.0f, 4.0f), engage(1700.0f, 5.0f), air(2800.0f, 0.8f);
    double phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = At(i);
        phase += TwoPi * (55.0 + 55.0 * std::exp(-t / 0.03)) / Rate;
        const float knock = float(std::sin(phase)) * AttackDecay(t, 0.002f, 0.045f);
        const float noise = rng.Bipolar();
        const float metal = gate.Band(noise) * AttackDecay(t, 0.0005f, 0.008f) +
                            0.7f * engage.Band(noise) * AttackDecay(t - 0.07f, 0.0005f, 0.006f);
        const float breath = air.Band(rng.Bipolar()) * AttackDecay(t - 0.02f, 0.02f, 0.09f);
        b[i] = 0.8f * knock + 0.6f * metal + 0.12f * breath;
    }
    Normalize(b, 0.8f);
    FadeOut(b, 1, 0.01f);
    return Mono(GearShift, std::move(b));
}

// Body thump, crunching debris, ringing panels (a few inharmonic modes struck twice) and glass.
AudioClip MakeCrash() {
    Buffer b = Silence(1.6f);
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
    Svf crunch;
    double thumpPhase = 0.0;
    float crackle = 0.0f, nextCrackle = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = At(i);
        thumpPhase += TwoPi * (38.0 + 62.0 * std::exp(-t / 0.07)) / Rate;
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
    Normalize(b, 0.9f);
    FadeOut(b, 1, 0.08f);
    return Mono(Crash, std::move(b));
}

// Tyre squeal: a wavering tone near 1 kHz over resonant rubber noise. The tone's wobble and swell use
// whole cycles of the two-second loop, and its phase is written in closed form so that it meets itself.
AudioClip MakeSkid() {
    constexpr size_t n = 2 * Rate;
    const size_t fade = Rate / 5;
    Rng rng(404);
    Buffer squeal(n + fade), rubber(n + fade), hiss(n + fade);
    Svf squealBand(1100.0f, 12.0f), rubberBand(2300.0f, 8.0f), hissBand(4000.0f, 0.7f);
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
        const double t = double(i) / Rate;
        const double phase = TwoPi * Base *
                             (t - 0.012 / (TwoPi * 5.0) * std::cos(TwoPi * 5.0 * t) -
                              0.006 / (TwoPi * 1.5) * std::cos(TwoPi * 1.5 * t + 1.0));
        const float tone = float(std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.1 * std::sin(3.0 * phase));
        const float tremolo = float((0.75 + 0.25 * std::sin(TwoPi * 7.0 * t)) * (0.85 + 0.15 * std::sin(TwoPi * 0.5 * t)));
        const float rough = 0.6f * noise[0][i] + 0.35f * noise[1][i] + 0.05f * noise[2][i];
        out[i] = SoftClip(0.45f * tone * tremolo + 0.55f * rough, 1.2f);
    }
    RemoveMean(out);
    Normalize(out, 0.8f);
    RotateToZeroCrossing(out);
    return Mono(Skid, std::move(out));
}

// A dual horn: two buzzy notes a major third apart, each with the diaphragm's resonance near 2.6 kHz
// and a twin one hertz off for a little beating. Whole-hertz partials make the one-second loop exact.
AudioClip MakeHorn() {
    constexpr size_t n = Rate;
    Rng rng(505);
    Buffer tone(n, 0.0f);
    for (const int base : {415, 523}) {
        for (int k = 1; base * k < 7000; ++k) {
            const float hz = float(base * k);
            const float a = (1.0f + 2.0f * Bump(hz, 2600.0f, 900.0f)) / std::pow(float(k), 0.8f);
            AddPartial(tone, hz, a, rng.Uniform() * TwoPi);
            AddPartial(tone, hz + 1.0, 0.25f * a, rng.Uniform() * TwoPi);
        }
    }
    Normalize(tone, 1.0f);
    for (float& x : tone) x = SoftClip(x, 1.5f);
    RemoveMean(tone);
    Normalize(tone, 0.75f);
    RotateToZeroCrossing(tone);
    return Mono(Horn, std::move(tone));
}

// Two struck bars a fifth apart (C6 then G6) with their bar overtones, in a small room.
AudioClip MakeCheckpoint() {
    Buffer b = Silence(0.9f);
    struct Note {
        float at, hz;
    };
    const Note notes[] = {{0.0f, NoteHz(84)}, {0.085f, NoteHz(91)}};
    struct Partial {
        float ratio, amp, tau;
    };
    static constexpr Partial Partials[] = {{0.5f, 0.2f, 0.3f}, {1.0f, 1.0f, 0.35f}, {2.756f, 0.3f, 0.12f}, {5.404f, 0.1f, 0.05f}};
    Reverb room(0.7f, 0.4f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = At(i);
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
    Normalize(b, 0.8f);
    FadeOut(b, 1, 0.05f);
    return Mono(Checkpoint, std::move(b));
}

// Brass fanfare in stereo: G4 C5 E5 G5 then a held C major chord over C4, with a cymbal swell.
AudioClip MakeFinish() {
    constexpr float Length = 2.6f;
    const size_t frames = size_t(Length * Rate);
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
        Oscillator a(0.0), b(0.37);
        Svf filter;
        const float hz = NoteHz(note.midi);
        const size_t first = size_t(note.at * Rate);
        const size_t last = std::min(frames, size_t((note.at + note.gate + Release) * Rate));
        const float left = note.level * (note.pan > 0.0f ? 1.0f - note.pan : 1.0f);
        const float right = note.level * (note.pan < 0.0f ? 1.0f + note.pan : 1.0f);
        for (size_t i = first; i < last; ++i) {
            const float u = At(i) - note.at;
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
    Svf cymbalL(5000.0f, 0.7f), cymbalR(5000.0f, 0.7f);
    Reverb hall(0.8f, 0.35f);
    for (size_t i = 0; i < frames; ++i) {
        const float swell = 0.05f * AttackDecay(At(i) - 0.8f, 0.005f, 0.7f);
        out[2 * i] += swell * cymbalL.High(rng.Bipolar());
        out[2 * i + 1] += swell * cymbalR.High(rng.Bipolar());
        float l, r;
        hall.Process(0.5f * (out[2 * i] + out[2 * i + 1]), l, r);
        out[2 * i] += 0.2f * l;
        out[2 * i + 1] += 0.2f * r;
    }
    Normalize(out, 0.85f);
    FadeOut(out, 2, 0.1f);
    return AudioClip(Finish, 2, Rate, std::move(out));
}

// The sad trombone: four falling notes through a plunger "wah", the last one drooping with vibrato.
AudioClip MakeLevelLost() {
    Buffer b = Silence(2.4f);
    struct Note {
        float at, gate, midi;
    };
    static constexpr Note Notes[] = {{0.0f, 0.40f, 67}, {0.45f, 0.40f, 66}, {0.90f, 0.40f, 65}, {1.35f, 0.85f, 64}};
    constexpr float Release = 0.12f;
    for (size_t k = 0; k < std::size(Notes); ++k) {
        const Note& note = Notes[k];
        const bool last = k + 1 == std::size(Notes);
        Oscillator osc;
        Svf wah;
        const size_t first = size_t(note.at * Rate);
        const size_t end = std::min(b.size(), size_t((note.at + note.gate + Release) * Rate));
        for (size_t i = first; i < end; ++i) {
            const float u = At(i) - note.at;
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
    Reverb room(0.6f, 0.5f);
    for (float& x : b) {
        float l, r;
        room.Process(x, l, r);
        x += 0.18f * 0.5f * (l + r);
    }
    Normalize(b, 0.8f);
    FadeOut(b, 1, 0.08f);
    return Mono(LevelLost, std::move(b));
}

// Warning beeps, high-low twice a second; silent at both ends, so the loop is seamless.
AudioClip MakeAlarm() {
    Buffer b = Silence(1.0f);
    constexpr float Beep = 0.2f, Edge = 0.004f;
    const float starts[] = {0.0f, 0.25f, 0.5f, 0.75f};
    const float pitches[] = {880.0f, 660.0f, 880.0f, 660.0f};
    for (size_t k = 0; k < 4; ++k) {
        const size_t first = size_t(starts[k] * Rate), count = size_t(Beep * Rate);
        for (size_t j = 0; j < count; ++j) {
            const float u = At(j);
            const float edge = std::min({1.0f, u / Edge, (Beep - u) / Edge});
            const float ramp = 0.5f - 0.5f * float(std::cos(TwoPi * 0.5 * std::max(0.0f, edge)));
            const double w = TwoPi * pitches[k] * u;
            const float s = float(std::sin(w) + 0.25 * std::sin(3 * w) + 0.1 * std::sin(5 * w) + 0.05 * std::sin(7 * w));
            b[first + j] = s * ramp;
        }
    }
    Normalize(b, 0.7f);
    return Mono(Alarm, std::move(b));
}

// A soft UI tick: a noise snap, a short high blip and a wooden low "thock".
AudioClip MakeClick() {
    Buffer b = Silence(0.06f);
    Rng rng(707);
    Svf snap(2000.0f, 0.7f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = At(i);
        const float noise = snap.High(rng.Bipolar()) * AttackDecay(t, 0.0003f, 0.0015f);
        const float tick = float(std::sin(TwoPi * 1900.0 * t)) * AttackDecay(t, 0.0005f, 0.010f);
        const float thock = float(std::sin(TwoPi * 320.0 * t)) * AttackDecay(t, 0.001f, 0.014f);
        b[i] = 0.5f * noise + 0.35f * tick + 0.45f * thock;
    }
    Normalize(b, 0.7f);
    FadeOut(b, 1, 0.005f);
    return Mono(Click, std::move(b));
}

// Coins landing on each other under a bright two-note pick-up (B5 then E6).
AudioClip MakeCoins() {
    Buffer b = Silence(0.75f);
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
    Reverb room(0.5f, 0.5f);
    const float b5 = NoteHz(83), e6 = NoteHz(88);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = At(i);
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
    Normalize(b, 0.8f);
    FadeOut(b, 1, 0.05f);
    return Mono(Coins, std::move(b));
}

constexpr Recipe AllRecipes[] = {
    {Engine, true, MakeEngine},         {GearShift, false, MakeGearShift}, {Crash, false, MakeCrash},
    {Skid, true, MakeSkid},             {Horn, true, MakeHorn},            {Checkpoint, false, MakeCheckpoint},
    {Finish, false, MakeFinish},        {LevelLost, false, MakeLevelLost}, {Alarm, true, MakeAlarm},
    {Click, false, MakeClick},          {Coins, false, MakeCoins},
};

} // namespace

std::span<const Recipe> Recipes() { return AllRecipes; }

void Register(Platform::AudioClips& clips) {
    for (const Recipe& recipe : AllRecipes) clips.Register(recipe.name, recipe.make);
}

std::unique_ptr<Platform::AudioClips> Install(Platform::Runtime& runtime) {
    auto clips = Platform::AudioClips::Install(runtime);
    Register(*clips);
    return clips;
}

} // namespace Vordane::GameClips
