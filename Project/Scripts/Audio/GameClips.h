#pragma once
// The game's sounds, made by the synthesiser (nothing is loaded from disk) at the rate the device plays.
// Loops are seamless and start on a zero crossing, so a looping source never clicks. Each clip is made
// to a loudness from one table (the mix's order: a crash tops the horn, both ride over the engine, the
// interface sits underneath), not to a peak. The game registers them with the runtime's clip registry
// when it installs itself; scenes then fetch them by name:
//
//   source.clip = Platform::AudioClips::Get(scene.GetRuntime(), GameClips::Horn);
//
// The engine is a layered sound: "Engine" is its idle loop, and the registry's layered form of
// "Engine" adds loops at low, mid and high revs on and off the throttle, heard through the fixed
// resonances of EngineBody (see Platform::LoopLayers).
#include <memory>
#include <span>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFilter.h"

namespace Platform {
class AudioClips;
class Runtime;
} // namespace Platform

namespace Vordane::GameClips {

inline constexpr const char* Engine = "Engine";         // loop at idle; the layered form follows revs and throttle
inline constexpr const char* GearShift = "GearShift";
inline constexpr const char* Crash = "Crash";
inline constexpr const char* Skid = "Skid";             // loop
inline constexpr const char* Landing = "Landing";       // the suspension bottoming out as a jump lands
inline constexpr const char* Horn = "Horn";             // loop, two tones at once
inline constexpr const char* Checkpoint = "Checkpoint";
inline constexpr const char* Finish = "Finish";         // stereo fanfare
inline constexpr const char* LevelLost = "LevelLost";
inline constexpr const char* Alarm = "Alarm";           // loop of warning beeps
inline constexpr const char* Click = "Click";
inline constexpr const char* Coins = "Coins";
inline constexpr const char* Sting = "Sting";           // a counted hit in a career level: short, not a crash
inline constexpr const char* CountdownBeep = "CountdownBeep"; // each number of the start countdown
inline constexpr const char* CountdownGo = "CountdownGo";     // "GO!": the same beep an octave up, held

// The engine's loops above idle, on the throttle and off it.
inline constexpr const char* EngineLow = "EngineLow";
inline constexpr const char* EngineLowOff = "EngineLowOff";
inline constexpr const char* EngineMid = "EngineMid";
inline constexpr const char* EngineMidOff = "EngineMidOff";
inline constexpr const char* EngineHigh = "EngineHigh";
inline constexpr const char* EngineHighOff = "EngineHighOff";

struct Recipe {
    const char* name;
    bool loop;
    float loudness; // LUFS the clip is made to, as played on both speakers (engine layers: through EngineBody)
    Platform::AudioClip (*make)(int rate);
};

// The sounds scenes fetch by name.
std::span<const Recipe> Recipes();
// The engine's layers above idle (they share the one table of levels with the sounds above).
std::span<const Recipe> EngineLayerRecipes();
// The recipe of a clip or layer of that name; null when there is none.
const Recipe* Find(std::string_view name);

struct EngineLayer {
    const char* clip;
    float speed; // engine pitch it was made at (1 is 3000 rpm), as VehicleAudio2017 reckons it
    float load;  // 1 on the throttle, 0 off it; idle serves both
};
std::span<const EngineLayer> EngineLayers();
// The fixed resonances every engine layer plays through: they do not move with the revs.
Platform::AudioFilter EngineBody();

// Every recipe, under its name, and the engine's layered form; each is made the first time it is
// asked for, at the registry's rate.
void Register(Platform::AudioClips& clips);
// A registry for the runtime with the game's sounds in it: for runs and tests that install the game's
// scenes without the app's platform services.
std::unique_ptr<Platform::AudioClips> Install(Platform::Runtime& runtime);

} // namespace Vordane::GameClips
