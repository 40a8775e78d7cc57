#pragma once
// The player's settings: the sound volumes, the driving layout and the traffic level. Each is saved in
// the settings store (SoundVolumeKey, EngineVolumeKey, EffectsVolumeKey, ControlsKey, TrafficKey),
// read back checked at the start (a bad value logs a line and the default is used) and applied to the
// runtime at once: each volume to its mixer group, the layout and the traffic to the runtime's
// settings the city is built from.
#include <optional>
#include <string_view>

namespace Platform {
class PrefsStore;
class Runtime;
} // namespace Platform

namespace Vordane::Settings {

// The --controls names, in the window's order.
enum class Controls { Keyboard, Classic, Wheel, Arrows };
inline constexpr std::string_view ControlsNames[] = {"keyboard", "classic", "wheel", "arrows"};
std::optional<Controls> ControlsNamed(std::string_view name);

// The mixer groups the window sets: everything, the cars' engines and tyres, the other effects.
enum class Channel { Master, Engine, Effects };
inline constexpr std::string_view ChannelGroups[] = {"Master", "Engine", "Effects"};
inline constexpr int DefaultVolume = 100; // percent
inline constexpr float TrafficLevels[] = {0.5f, 1.0f, 1.5f}; // LIGHT, NORMAL, BUSY
inline constexpr float DefaultTraffic = 1.0f;

// Decibels on a group for a volume in percent: a straight line in decibels from -30 dB at
// 1 % to 0 dB at 100 %, so each step sounds about as big as the last; 0 % is silence.
float VolumeDecibels(int percent);

// The saved values, checked: absent or unusable (another kind, out of range, an unknown name) reads
// as the default, and an unusable one logs one warning naming the key and what is used instead.
int SavedVolume(const Platform::PrefsStore& store, Channel channel = Channel::Master);
Controls SavedControls(const Platform::PrefsStore& store);
float SavedTraffic(const Platform::PrefsStore& store);

// Applies every saved setting to the runtime (the assembly calls it once its audio is installed).
void ApplySaved(Platform::Runtime& runtime);
// This run's layout (or traffic) without saving it: the command line's choice for one run.
void UseControls(Platform::Runtime& runtime, Controls controls);

// The window's choices: saved and applied at once. The layout and the traffic are read by the city
// as it is built, so they take effect from its next drive.
void SetVolume(Platform::Runtime& runtime, int percent, Channel channel = Channel::Master);
// Applies a volume without saving it: while the slider is held, the mix follows it.
void HearVolume(Platform::Runtime& runtime, int percent, Channel channel = Channel::Master);
void SetControls(Platform::Runtime& runtime, Controls controls);
void SetTraffic(Platform::Runtime& runtime, float level);

// What the runtime is using now (the save or a command-line override).
int CurrentVolume(const Platform::Runtime& runtime, Channel channel = Channel::Master);
Controls CurrentControls(const Platform::Runtime& runtime);

} // namespace Vordane::Settings
