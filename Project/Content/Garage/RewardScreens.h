#pragma once
// The garage's rewards: the daily button in the main view (its count-down on it, a mark when a reward
// is ready), the reward track window (the car reward, then the seven-day streak), the free-dollars
// button and dialogue, the timed offer and the rate prompt.
namespace Platform {
class GameObject;
class Scene;
} // namespace Platform
namespace Vordane::Menu {
class CarSelection;
}

namespace Vordane {

// The tiles' dollar amounts, day 1 first; a video's rewards in the order they are granted.
inline constexpr int DailyAmounts[] = {500, 750, 1000, 1500, 2000, 2500, 5000};
inline constexpr int FreeVideoAmounts[] = {1000, 1500, 2500};
// The settings key under which the free-dollars dialogue keeps its next reward.
inline constexpr const char* FreeDollarsSwitcherKey = "RewardSwitcherFreeDollars-d7a04c3e-91b2-4e6f-8c35-2f0b7e9a1d64";
// What the car reward pays instead when the special car is owned already.
inline constexpr int CarRewardOwnedDollars = 3000;

// `mainArea`: the main screen's safe area, where the buttons go.
void BuildRewardScreens(Platform::Scene& scene, Menu::CarSelection& roster, Platform::GameObject& mainArea);

} // namespace Vordane
