#pragma once
// Every key the game saves in the settings store, and the helpers that compose and read them.
// The key texts and kinds are the save format: players' data is read back under exactly these, so a
// text is never changed once shipped. Composed keys are a prefix directly followed by an index (see
// ComposeKey): i is a level index (0-based, the number LevelID holds), c a car index (garage position,
// the number CarIndex holds).
#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class PrefsStore;
}

namespace Vordane {

// --- Game mode and career progress (global) ---
// int: index of the level to play or last played. Readers differ on its absent value (0 or 1).
inline constexpr std::string_view LevelIdKey = "LevelID";
// string: SceneEnum name of the mode the city scene opens in ("Levels", "City", "Online", "FreeMode").
inline constexpr std::string_view CurrentSceneKey = "CurrentScene";
// bool: the online mode has been entered once through its first-visit path.
inline constexpr std::string_view FirstOnlineKey = "FirstOnline";
// int counters over all play: level finishes, counted obstacle collisions, levels failed by collisions.
inline constexpr std::string_view TotalPassedKey = "TotalPassed";
inline constexpr std::string_view TotalCollisionsKey = "TotalCollisions";
inline constexpr std::string_view TotalFailedKey = "TotalFailed";
// int, absent 1: 1 + the number of levels finished in an unbroken run from level index 0.
inline constexpr std::string_view LevelsInProgressKey = "LevelsInProgress";

// --- Per level, + i ---
// int 1: level i has been finished at least once (only its presence is tested, also when out of time).
inline constexpr std::string_view CompletedKey = "Completed";
// float: saved time of level i as whole minutes and whole seconds.
inline constexpr std::string_view MinutesKey = "Minutes";
inline constexpr std::string_view SecondsKey = "Seconds";
// int 3, 2 or 1: stars of the last finish of level i with at most two collisions.
inline constexpr std::string_view StarKey = "Star";

// --- Controls and garage (global) ---
// int: touch control layout as a CustomMobileInputType number (MobileSteer 0, MobileArrows 1, Keyboard 3).
inline constexpr std::string_view ControlTypeKey = "ControlType";
// int: car index of the selected car.
inline constexpr std::string_view CarIndexKey = "CarIndex";
// string: save key of the upgrade button clicked last.
inline constexpr std::string_view CurrentUpgradeKey = "CurrentUpgrade";

// --- Per car, + c ---
// bool: car c is owned.
inline constexpr std::string_view BoughtCarKey = "BoughtCar";
// float 0..1: body colour chosen for car c (hue, saturation, value).
inline constexpr std::string_view HKey = "H";
inline constexpr std::string_view SKey = "S";
inline constexpr std::string_view VKey = "V";
// float 0..1: body colour of car c as modelled, used while HKey + c is absent.
inline constexpr std::string_view DHKey = "DH";
inline constexpr std::string_view DSKey = "DS";
inline constexpr std::string_view DVKey = "DV";
// float 0..1: window tint colour chosen for car c.
inline constexpr std::string_view WindowHKey = "WindowH";
inline constexpr std::string_view WindowSKey = "WindowS";
inline constexpr std::string_view WindowVKey = "WindowV";
// float 0..1: window colour of car c as modelled, used while WindowHKey + c is absent.
inline constexpr std::string_view DWindowHKey = "DWindowH";
inline constexpr std::string_view DWindowSKey = "DWindowS";
inline constexpr std::string_view DWindowVKey = "DWindowV";
// float: window tint strength of car c.
inline constexpr std::string_view GlassKey = "Glass";
// float 0..1: neon colour chosen for car c.
inline constexpr std::string_view NHKey = "NH";
inline constexpr std::string_view NSKey = "NS";
inline constexpr std::string_view NVKey = "NV";
// float 0..1: neon colour of car c as modelled, used while NHKey + c is absent.
inline constexpr std::string_view DNHKey = "DNH";
inline constexpr std::string_view DNSKey = "DNS";
inline constexpr std::string_view DNVKey = "DNV";
// bool: neon of car c is switched on.
inline constexpr std::string_view IsNOnKey = "IsNOn";
// bool: fallback for IsNOnKey + c; never written, so it always reads false.
inline constexpr std::string_view DIsNOnKey = "DIsNOn";
// int: wheel model chosen for car c.
inline constexpr std::string_view WheelKey = "Wheel";
// float: wheel collapse and camber settings of car c.
inline constexpr std::string_view CollapseKey = "Collapse";
inline constexpr std::string_view CamberKey = "Camber";
// float: best drift and best jump distance with car c.
inline constexpr std::string_view BestDriftKey = "BestDrift";
inline constexpr std::string_view BestJumpKey = "BestJump";

// --- City driving totals (global; these three texts start lower-case) ---
// float: total distance driven, jumped and drifted in the city scene.
inline constexpr std::string_view TravelDistanceKey = "travelDistance";
inline constexpr std::string_view JumpDistanceKey = "jumpDistance";
inline constexpr std::string_view DriftDistanceKey = "driftDistance";

// --- Wallet (global) ---
// int: dollar and coin balances; absent means the wallet's starting amounts.
inline constexpr std::string_view DollarsKey = "Dollars";
inline constexpr std::string_view CoinsKey = "Coins";

// --- Daily rewards and offers (global) ---
// int, absent -1: index of the last daily reward made ready.
inline constexpr std::string_view DailyRewardStreakKey = "DailyRewardStreak";
// int: position in the sequence of rewards.
inline constexpr std::string_view CurrentRewardKey = "CurrentReward";
// string: local date and time the reward countdown was last saved. Deleted when the countdown resets.
inline constexpr std::string_view LastSavedTimeKey = "LastSavedTime";
// int seconds: countdown time left when it was saved. Deleted when the countdown resets.
inline constexpr std::string_view LastSavedCountdownKey = "LastSavedCountdown";
// bool: the special offer has been taken.
inline constexpr std::string_view OfferTakenKey = "OfferTaken";
// bool, absent true: the next garage entry is the first of this launch (set true again at quit).
inline constexpr std::string_view OfferEnterKey = "OfferEnter";

// --- Rate prompt (global) ---
// int: presses of the rate button, also those that open nothing (the name is historical).
inline constexpr std::string_view IsFirstLaunchKey = "IsFirstLaunch";
// bool: the game has been rated; never written, so it always reads false.
inline constexpr std::string_view IsRatedKey = "IsRated";
// int, absent -1: garage returns counted towards the rate prompt; set to -1 at quit.
inline constexpr std::string_view GarageReturnsKey = "GarageReturns";

// --- Rewards (global; beyond the original key table) ---
// bool: a day of the streak was reached and not yet claimed (a ready report then moves it on no further).
inline constexpr std::string_view DailyRewardPendingKey = "DailyRewardPending";

// --- Demo scene (global) ---
// int: clicks counted by the demo scene's button.
inline constexpr std::string_view DemoClicksKey = "DemoClicks";

// --- Upgrades, per car, + c ---
// int 0..9: bought level of the car's engine, top speed and brakes (the upgrade buttons' save keys).
inline constexpr std::string_view EngineUpgradeKey = "Engine";
inline constexpr std::string_view SpeedUpgradeKey = "Speed";
inline constexpr std::string_view BrakeUpgradeKey = "Brake";

// --- Settings window (global; absent: the defaults below) ---
// int 0..100, absent 100: the sound volume in percent, on the master mixer group through a decibel curve.
inline constexpr std::string_view SoundVolumeKey = "SoundVolume";
// int 0..100, absent 100: the engine's (and tyres') share and the effects' share, in percent, on the
// "Engine" and "Effects" mixer groups under the master one, through the same curve.
inline constexpr std::string_view EngineVolumeKey = "EngineVolume";
inline constexpr std::string_view EffectsVolumeKey = "EffectsVolume";
// string, absent "keyboard": the driving layout chosen in the window, "keyboard", "classic" (keyboard
// without reverse), "wheel" or "arrows" (the touch layouts), as --controls names them. Not ControlTypeKey,
// which the driving scene writes with the layout it built.
inline constexpr std::string_view ControlsKey = "Controls";
// float 0.5, 1 or 1.5, absent 1: the traffic's share of its designed density (LIGHT, NORMAL, BUSY).
inline constexpr std::string_view TrafficKey = "Traffic";

// prefix directly followed by index in decimal: no separator, sign or leading zeros ("Minutes12").
// A negative index is a bug: it is logged and refused (no key), never turned into another car's or
// level's key.
std::optional<std::string> ComposeKey(std::string_view prefix, int index);

// Booleans are ints: written 1 or 0, and any non-zero int reads as true.
bool GetBool(const Platform::PrefsStore& store, std::string_view key, bool defaultValue = false);
void SetBool(Platform::PrefsStore& store, std::string_view key, bool value);

// A colour as three floats 0..1 under three full keys, e.g. ComposeKey(HKey, c), ComposeKey(SKey, c),
// ComposeKey(VKey, c). Each component falls back to its own default by itself.
struct Hsv {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
};
Hsv GetHsv(const Platform::PrefsStore& store, std::string_view hKey, std::string_view sKey, std::string_view vKey,
           Hsv defaultValue = {});
void SetHsv(Platform::PrefsStore& store, std::string_view hKey, std::string_view sKey, std::string_view vKey,
            Hsv value);

} // namespace Vordane
