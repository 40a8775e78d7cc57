#pragma once
// The game's sounds, made by the synthesiser (nothing is loaded from disk). Loops are seamless and
// start on a zero crossing, so a looping source never clicks. The game registers them with the
// runtime's clip registry when it installs itself; scenes then fetch them by name:
//
//   source.clip = Platform::AudioClips::Get(scene.GetRuntime(), GameClips::Horn);
#include <memory>
#include <span>

#include "platform/audio/AudioClip.h"

namespace Platform {
class AudioClips;
class Runtime;
} // namespace Platform

namespace Vordane::GameClips {

inline constexpr const char* Engine = "Engine";         // loop; pitch follows the revs (0.43..1.7)
inline constexpr const char* GearShift = "GearShift";
inline constexpr const char* Crash = "Crash";
inline constexpr const char* Skid = "Skid";             // loop
inline constexpr const char* Horn = "Horn";             // loop, two tones at once
inline constexpr const char* Checkpoint = "Checkpoint";
inline constexpr const char* Finish = "Finish";         // stereo fanfare
inline constexpr const char* LevelLost = "LevelLost";
inline constexpr const char* Alarm = "Alarm";           // loop of warning beeps
inline constexpr const char* Click = "Click";
inline constexpr const char* Coins = "Coins";

struct Recipe {
    const char* name;
    bool loop;
    Platform::AudioClip (*make)();
};

std::span<const Recipe> Recipes();

// Every recipe, under its name; each clip is made the first time it is asked for.
void Register(Platform::AudioClips& clips);
// A registry for the runtime with the game's sounds in it: for runs and tests that install the game's
// scenes without the app's platform services.
std::unique_ptr<Platform::AudioClips> Install(Platform::Runtime& runtime);

} // namespace Vordane::GameClips
