/*
 * Turns load requests into scene switches. A request comes as a SceneEvents raise once Start has
 * connected the handlers, or as a direct call, and ends in SceneTransition::SwitchScene. Four
 * modes share the City scene, so only the text saved by WriteMode tells them apart when the city
 * is built.
 */
#include "Scripts/Scenes/SceneLoader.h"

#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Scenes/SceneTransition.h"
#include "Scripts/Services.h"
#include "platform/core/InstanceSlot.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane::Scenes {

SceneLoader* SceneLoader::Of(const Platform::Runtime& runtime) { return Platform::InstanceSlot<SceneLoader>::Get(runtime); }

void SceneLoader::Start() {
    Platform::InstanceSlot<SceneLoader>::Register(GetRuntime(), *this);
    _initialized = true;
    _firstOnline = Prefs(GetRuntime()).GetInt(FirstOnlineKey, 0) != 0;
    _subscriptions.Add(SceneEvents::OnLoadGarage.Connect(this, &SceneLoader::LoadGarage));
    _subscriptions.Add(SceneEvents::OnLoadLevels.Connect(this, &SceneLoader::LoadLevels));
    // The city event goes to LoadTraffic, not LoadCity: LoadCity would leave whatever mode was
    // saved last in place.
    _subscriptions.Add(SceneEvents::OnLoadCity.Connect(this, &SceneLoader::LoadTraffic));
}

void SceneLoader::OnDestroy() {
    Platform::InstanceSlot<SceneLoader>::Unregister(GetRuntime(), *this);
    // Only a loader that started has read the flag; one that never ran must not clear a saved 1.
    if (_initialized) Prefs(GetRuntime()).SetInt(FirstOnlineKey, _firstOnline ? 1 : 0);
    _subscriptions.Clear();
}

void SceneLoader::WriteMode(SceneEnum mode) { Prefs(GetRuntime()).SetString(_modePrefName, SceneName(mode)); }

void SceneLoader::Switch(SceneEnum scene, std::string_view mode) {
    SceneTransition::SwitchScene(GetRuntime(), scene, mode);
}

void SceneLoader::LoadLevels() {
    WriteMode(SceneEnum::Levels);
    _levelsLoading.Invoke();
    Switch(SceneEnum::City, "Level");
}

void SceneLoader::LoadTraffic() {
    WriteMode(SceneEnum::City);
    _freeModeLoading.Invoke();
    Switch(SceneEnum::City, "City");
}

void SceneLoader::LoadOnline() {
    WriteMode(SceneEnum::Online);
    _onlineLoading.Invoke();
    Switch(SceneEnum::City, {});
}

// Unlike the other three modes, this one has no wired event to raise.
void SceneLoader::LoadFreeMode() {
    WriteMode(SceneEnum::FreeMode);
    Switch(SceneEnum::City, {});
}

void SceneLoader::LoadCity(std::string_view mode) { Switch(SceneEnum::City, mode); }

void SceneLoader::LoadGarage() { Switch(SceneEnum::Garage, {}); }

void SceneLoader::LoadGameInitializer() { Switch(SceneEnum::GameInitializer, {}); }

void SceneLoader::FirstOnlineLoad() {
    // Before Start the flag still holds its default false rather than the saved value, so without
    // the first test a returning player would be taken for a new one.
    if (!_initialized || _firstOnline) return;
    // Kept in memory until OnDestroy, so a second call in the same scene already stops at the test
    // above.
    _firstOnline = true;
    LoadOnline();
}

Platform::Routine SceneLoader::LoadGarageAfterTime(int seconds) {
    co_await Platform::WaitSeconds{float(seconds)};
    LoadGarage();
}

} // namespace Vordane::Scenes
