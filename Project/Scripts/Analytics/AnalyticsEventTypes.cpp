/*
 * Maps the analytics enumerators to fixed names through one switch per enum. The returned views
 * point at string literals, so they stay valid for the whole run and callers need not copy them.
 */
#include "Scripts/Analytics/AnalyticsEventTypes.h"

namespace Vordane::Analytics {

std::string_view NameOf(SingleEventButtons button) {
    // There is no default case, so compilers that check enum switches can warn when a new
    // enumerator has no name.
    switch (button) {
    case SingleEventButtons::Drive: return "Drive";
    case SingleEventButtons::Customization: return "Customization";
    case SingleEventButtons::Upgrade: return "Upgrade";
    case SingleEventButtons::Levels: return "Levels";
    case SingleEventButtons::FreeMode: return "FreeMode";
    case SingleEventButtons::FirstLevel: return "FirstLevel";
    case SingleEventButtons::RewardedFreeCar: return "RewardedFreeCar";
    case SingleEventButtons::OnlineCheck: return "OnlineCheck";
    case SingleEventButtons::UnlockOnline: return "UnlockOnline";
    case SingleEventButtons::PlayOnline: return "PlayOnline";
    }
    // Reached by a value cast from outside the enum, such as 42, which gives an empty view.
    return {};
}

std::string_view NameOf(MultipleEventButtons button) {
    switch (button) {
    case MultipleEventButtons::LevelCompleted: return "LevelCompleted";
    case MultipleEventButtons::DoubleMoney: return "DoubleMoney";
    case MultipleEventButtons::NoThanks: return "NoThanks";
    case MultipleEventButtons::ContinueRace: return "ContinueRace";
    }
    return {};
}

std::string_view NameOf(MultipleGameplayEvents event) {
    switch (event) {
    case MultipleGameplayEvents::CheckpointPassed: return "CheckpointPassed";
    }
    return {};
}

} // namespace Vordane::Analytics
