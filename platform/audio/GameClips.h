#pragma once
// The game's sounds, made by the synthesiser when the audio system starts (nothing is loaded from
// disk). Loops are seamless and start on a zero crossing, so a looping source never clicks.
#include <span>

#include "platform/audio/AudioClip.h"

namespace Platform::GameClips {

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
    AudioClip (*make)();
};

std::span<const Recipe> Recipes();

} // namespace Platform::GameClips
