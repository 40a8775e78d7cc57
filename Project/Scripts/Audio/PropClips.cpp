/*
 * Synthesises the sounds of struck props as short mono clips. Register gives the registry each
 * recipe's make function, which calls the maker for its material. The maker sets up fresh filters
 * and hands Take a formula for one sample; Take fills a buffer with it and passes that to Leveled
 * for the fade and the loudness. Takes of one material differ in pitch and noise seed.
 */
#include "Scripts/Audio/PropClips.h"

#include <cmath>

#include "platform/audio/AudioClips.h"
#include "platform/audio/ClipSynth.h"

namespace Vordane::PropClips {
namespace {

using Platform::AudioClip;
using namespace Platform::Synth;

constexpr float HitLoudness = -17.0f; // LUFS: with the career's hit sting, under a crash
constexpr float Ceiling = 0.95f;

float At(size_t frame, int rate) { return float(frame) / float(rate); }

AudioClip Leveled(const char* name, int rate, Buffer b) {
    // Fade before levelling, so that loudness is measured on the samples the clip will hold.
    FadeOut(b, 1, 0.03f, rate);
    NormalizeLoudness(b, 1, rate, HitLoudness, Ceiling);
    return AudioClip(name, 1, rate, std::move(b));
}

// `seconds` of a mono take, each sample from `sample(t, noise)` with the take's own noise.
template <class F>
AudioClip Take(const char* name, float seconds, uint64_t seed, int rate, F&& sample) {
    Buffer b = Silence(seconds, rate);
    Rng rng(seed);
    // Frames must run in order, one noise value each, because the formulas' filters carry state
    // from sample to sample. At 48000 Hz a 0.9 s take is 43200 frames.
    for (size_t i = 0; i < b.size(); ++i) b[i] = sample(At(i, rate), rng.Bipolar());
    return Leveled(name, rate, std::move(b));
}

// A struck pole: inharmonic partials of a hollow tube ringing out, over a short noise hit.
AudioClip MakeClang(const char* name, float hz, uint64_t seed, int rate) {
    Svf hit(rate, 3000.0f, 1.5f);
    // Each row is a frequency ratio, a level and a decay. At 540 Hz the second partial rings at
    // 540 * 2.76 = 1490.4 Hz with level 0.6; higher partials are quieter and die sooner.
    constexpr float Partials[][3] = {{1.0f, 1.0f, 0.5f}, {2.76f, 0.6f, 0.3f}, {5.40f, 0.35f, 0.18f}, {8.93f, 0.2f, 0.1f}};
    return Take(name, 0.9f, seed, rate, [&](float t, float noise) {
        float ring = 0.0f;
        for (const auto& p : Partials) ring += p[1] * float(std::sin(TwoPi * hz * p[0] * t)) * AttackDecay(t, 0.001f, p[2]);
        return 0.5f * ring + 0.7f * hit.Band(noise) * AttackDecay(t, 0.0005f, 0.012f);
    });
}

// A kicked plastic bin: a low hollow knock and the rattle of its lid.
AudioClip MakeThud(const char* name, float hz, uint64_t seed, int rate) {
    Svf body(rate, 700.0f, 2.0f), lid(rate, 2200.0f, 4.0f);
    return Take(name, 0.35f, seed, rate, [&](float t, float noise) {
        const float knock = float(std::sin(TwoPi * hz * t)) * AttackDecay(t, 0.002f, 0.05f);
        // The rattle's envelope starts 0.04 s after the knock. The last factor swings between 0.2
        // and 1.0, 31 times a second, so the lid flutters without falling silent.
        const float rattle = lid.Band(noise) * AttackDecay(t - 0.04f, 0.002f, 0.03f) * (0.6f + 0.4f * float(std::sin(TwoPi * 31.0 * t)));
        return 0.8f * knock + 0.6f * body.Band(noise) * AttackDecay(t, 0.001f, 0.04f) + 0.3f * rattle;
    });
}

// A small tree snapping: a dry crack, a dull knock of the trunk and leaves rustling after.
AudioClip MakeCrack(const char* name, float hz, uint64_t seed, int rate) {
    Svf crack(rate, 1800.0f, 2.5f), leaves(rate, 5000.0f, 0.7f);
    return Take(name, 0.7f, seed, rate, [&](float t, float noise) {
        // A second splinter follows 0.05 s after the first, at half its level.
        const float splinters = crack.Band(noise) * (AttackDecay(t, 0.0005f, 0.02f) + 0.5f * AttackDecay(t - 0.05f, 0.0005f, 0.015f));
        const float knock = float(std::sin(TwoPi * hz * t)) * AttackDecay(t, 0.002f, 0.06f);
        return 0.9f * splinters + 0.5f * knock + 0.25f * leaves.High(noise) * AttackDecay(t - 0.03f, 0.08f, 0.2f);
    });
}

// Recipe::make is a plain function pointer, so the lambdas capture nothing and spell out name,
// pitch and seed. Leveled reads HitLoudness itself: changing the level in a row alone would not
// change the sound.
constexpr GameClips::Recipe AllRecipes[] = {
    {Clang[0], false, HitLoudness, [](int rate) { return MakeClang(Clang[0], 540.0f, 11, rate); }},
    {Clang[1], false, HitLoudness, [](int rate) { return MakeClang(Clang[1], 610.0f, 12, rate); }},
    {Clang[2], false, HitLoudness, [](int rate) { return MakeClang(Clang[2], 480.0f, 13, rate); }},
    {Thud[0], false, HitLoudness, [](int rate) { return MakeThud(Thud[0], 150.0f, 21, rate); }},
    {Thud[1], false, HitLoudness, [](int rate) { return MakeThud(Thud[1], 170.0f, 22, rate); }},
    {Thud[2], false, HitLoudness, [](int rate) { return MakeThud(Thud[2], 135.0f, 23, rate); }},
    {Crack[0], false, HitLoudness, [](int rate) { return MakeCrack(Crack[0], 110.0f, 31, rate); }},
    {Crack[1], false, HitLoudness, [](int rate) { return MakeCrack(Crack[1], 125.0f, 32, rate); }},
    {Crack[2], false, HitLoudness, [](int rate) { return MakeCrack(Crack[2], 100.0f, 33, rate); }},
};

} // namespace

std::span<const GameClips::Recipe> Recipes() { return AllRecipes; }

// The match is exact, so "bin" in lower case would clang. The spans view constant arrays and stay
// valid for the whole run.
std::span<const char* const> TakesFor(std::string_view prop) {
    if (prop == "Bin") return Thud;
    if (prop == "Tree") return Crack;
    return Clang;
}

void Register(Platform::AudioClips& clips) {
    for (const GameClips::Recipe& recipe : AllRecipes) clips.Register(recipe.name, Platform::AudioClips::RateRecipe(recipe.make));
}

} // namespace Vordane::PropClips
