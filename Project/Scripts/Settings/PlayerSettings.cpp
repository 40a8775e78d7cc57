/*
 * Moves the player's settings between the store, the runtime and the mixer. ApplySaved reads each
 * value through a checking Saved function and applies it; the Set functions save a choice and
 * apply it, while HearVolume and UseControls apply without saving. The Current functions read the
 * runtime, not the store, so they also report an unsaved override.
 */
#include "Scripts/Settings/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Saves/SaveKeys.h"
#include "Scripts/Services.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane::Settings {
namespace {

using Platform::Log;
using Platform::PrefsStore;
using Platform::Runtime;

constexpr float QuietestDecibels = -30.0f; // at 1 %

// Indexed by Channel, as are ChannelGroups and the percentages below. A new channel needs an entry
// in all three; a missing initializer in VolumeSetting would start it at 0 %.
constexpr std::string_view VolumeKeys[] = {SoundVolumeKey, EngineVolumeKey, EffectsVolumeKey}; // by Channel

struct VolumeSetting {
    int percent[std::size(ChannelGroups)] = {DefaultVolume, DefaultVolume, DefaultVolume};
};

// Compares with a small tolerance because the level is a float that has been through the store:
// 1.0004 counts as 1, while 0.75 matches nothing.
bool KnownTraffic(float level) {
    for (float l : TrafficLevels)
        if (std::fabs(level - l) < 0.001f) return true;
    return false;
}

void FellBack(std::string_view key, const std::string& used) {
    Log::Warning("settings window: the saved \"" + std::string(key) + "\" cannot be used; using " + used);
}

void ApplyVolume(Runtime& runtime, int percent, Channel channel) {
    // Remembered even when no audio system exists, so CurrentVolume still answers with the chosen
    // value.
    runtime.State<VolumeSetting>().percent[size_t(channel)] = percent;
    if (Platform::AudioSystem* audio = Platform::AudioSystem::Of(runtime))
        audio->Group(ChannelGroups[size_t(channel)]).SetVolumeDecibels(VolumeDecibels(percent));
}

} // namespace

std::optional<Controls> ControlsNamed(std::string_view name) {
    // The index is cast straight to Controls, so ControlsNames must keep the order of the enum.
    for (size_t i = 0; i < std::size(ControlsNames); ++i)
        if (ControlsNames[i] == name) return Controls(i);
    return std::nullopt;
}

float VolumeDecibels(int percent) {
    if (percent <= 0) return -80.0f; // the mixer's silence
    // 1 % gives t = 0 and -30 dB, 50 % gives 49/99 and about -15.2 dB, 100 % gives t = 1 and 0 dB.
    // Anything above 100 is held at 0 dB, so a group is never boosted.
    const float t = float(std::min(percent, 100) - 1) / 99.0f;
    return QuietestDecibels * (1.0f - t);
}

int SavedVolume(const PrefsStore& store, Channel channel) {
    const std::string_view key = VolumeKeys[size_t(channel)];
    // A key that was never saved is normal and gives the default without a warning; only a present
    // but unusable value reaches FellBack.
    if (!store.HasKey(key)) return DefaultVolume;
    if (std::optional<int> v = store.GetIntChecked(key, 0, 100)) return *v;
    FellBack(key, std::to_string(DefaultVolume) + " %");
    return DefaultVolume;
}

Controls SavedControls(const PrefsStore& store) {
    if (!store.HasKey(ControlsKey)) return Controls::Keyboard;
    if (std::optional<Controls> c = ControlsNamed(store.GetString(ControlsKey))) return *c;
    FellBack(ControlsKey, "the keyboard");
    return Controls::Keyboard;
}

float SavedTraffic(const PrefsStore& store) {
    if (!store.HasKey(TrafficKey)) return DefaultTraffic;
    const std::optional<float> level = store.GetFloatChecked(TrafficKey, 0.0f, 2.0f);
    // Being in range is not enough: 1.7 passes the check above but is none of the choices, so it
    // falls back. The stored value is left as it is, and the warning comes again on the next read
    // until a new choice is saved.
    if (level && KnownTraffic(*level)) return *level;
    FellBack(TrafficKey, "the designed traffic (1)");
    return DefaultTraffic;
}

void ApplySaved(Runtime& runtime) {
    const PrefsStore& store = Prefs(runtime);
    for (Channel c : {Channel::Master, Channel::Engine, Channel::Effects}) ApplyVolume(runtime, SavedVolume(store, c), c);
    UseControls(runtime, SavedControls(store));
    SetTrafficLevel(runtime, SavedTraffic(store));
}

void UseControls(Runtime& runtime, Controls controls) {
    // Classic and Keyboard share one layout and differ only in this flag. It is set on every call,
    // so leaving Classic also clears it.
    SetClassicKeyboard(runtime, controls == Controls::Classic);
    SetControlLayout(runtime, controls == Controls::Wheel    ? CustomMobileInputType::MobileSteer
                              : controls == Controls::Arrows ? CustomMobileInputType::MobileArrows
                                                             : CustomMobileInputType::Keyboard);
}

void SetVolume(Runtime& runtime, int percent, Channel channel) {
    // Clamped before saving, so the value written always passes the 0 to 100 check in SavedVolume.
    percent = std::clamp(percent, 0, 100);
    Prefs(runtime).SetInt(VolumeKeys[size_t(channel)], percent);
    ApplyVolume(runtime, percent, channel);
}

void HearVolume(Runtime& runtime, int percent, Channel channel) {
    ApplyVolume(runtime, std::clamp(percent, 0, 100), channel);
}

void SetControls(Runtime& runtime, Controls controls) {
    Prefs(runtime).SetString(ControlsKey, ControlsNames[size_t(controls)]);
    UseControls(runtime, controls);
}

void SetTraffic(Runtime& runtime, float level) {
    // A refused level is neither saved nor applied. SetTrafficLevel would accept 2, but
    // SavedTraffic would reject it on the next start.
    if (!KnownTraffic(level)) {
        Log::Error("settings window: traffic level " + std::to_string(level) + " is none of its choices");
        return;
    }
    Prefs(runtime).SetFloat(TrafficKey, level);
    SetTrafficLevel(runtime, level);
}

int CurrentVolume(const Runtime& runtime, Channel channel) {
    return runtime.State<VolumeSetting>().percent[size_t(channel)];
}

// The reverse of UseControls: the classic flag counts only when the layout is the keyboard, since
// the touch layouts map one to one.
Controls CurrentControls(const Runtime& runtime) {
    switch (ControlLayout(runtime)) {
    case CustomMobileInputType::MobileSteer: return Controls::Wheel;
    case CustomMobileInputType::MobileArrows: return Controls::Arrows;
    case CustomMobileInputType::Keyboard: break;
    }
    return ClassicKeyboard(runtime) ? Controls::Classic : Controls::Keyboard;
}

} // namespace Vordane::Settings
