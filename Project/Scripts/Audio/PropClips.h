#pragma once
// What a street prop sounds like when the car hits it, three takes per material so a prop hit again
// and again does not repeat itself: a metal pole's clang (lamps, hydrants), a plastic bin's thud, a
// small tree's crack. Made to effect level, under a crash. Registered with the game's other clips.
#include <span>
#include <string_view>

#include "Scripts/Audio/GameClips.h"

namespace Vordane::PropClips {

inline constexpr const char* Clang[] = {"PropClang1", "PropClang2", "PropClang3"};
inline constexpr const char* Thud[] = {"PropThud1", "PropThud2", "PropThud3"};
inline constexpr const char* Crack[] = {"PropCrack1", "PropCrack2", "PropCrack3"};

std::span<const GameClips::Recipe> Recipes();
// The takes for a prop of this name ("Lamp", "Hydrant", "Bin", "Tree"; anything else clangs).
std::span<const char* const> TakesFor(std::string_view prop);
void Register(Platform::AudioClips& clips);

} // namespace Vordane::PropClips
