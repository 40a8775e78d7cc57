#pragma once
// What the game reports: menu buttons pressed once, buttons on a level's result screens, and
// gameplay moments within a level. The numbers are the reported item ids; never renumber them.
#include <string_view>

namespace Vordane::Analytics {

enum class SingleEventButtons {
    Drive = 0,
    Customization = 1,
    Upgrade = 2,
    Levels = 3,
    FreeMode = 4,
    FirstLevel = 5,
    RewardedFreeCar = 6,
    OnlineCheck = 7,
    UnlockOnline = 8,
    PlayOnline = 9,
};

enum class MultipleEventButtons {
    LevelCompleted = 0,
    DoubleMoney = 1,
    NoThanks = 2,
    ContinueRace = 3,
};

enum class MultipleGameplayEvents {
    CheckpointPassed = 0,
};

// The enumerator's name ("FreeMode"); empty for a value outside the enum.
std::string_view NameOf(SingleEventButtons button);
std::string_view NameOf(MultipleEventButtons button);
std::string_view NameOf(MultipleGameplayEvents event);

} // namespace Vordane::Analytics
