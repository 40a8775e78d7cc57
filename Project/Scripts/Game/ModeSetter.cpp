/*
 * Leaves one of three object groups switched on, according to the saved mode, and then fires that
 * group's loaded event. The other groups go off before the chosen one goes on, so an object listed
 * in two groups ends up on.
 */
#include "Scripts/Game/ModeSetter.h"

#include "Scripts/Scenes/SceneEnum.h"
#include "Scripts/Services.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane::Game {

void ModeSetter::SetMode() {
    const Group* allAssets[] = {&_levelsAssets, &_freemodeAssets, &_onlineAssets};
    const std::string saved = Prefs(GetRuntime()).GetString(_modePrefName, _defaultMode);
    // The enum's value serves as the index into allAssets, so the array's order must match the
    // enum's first three values.
    const int parsed = int(Scenes::ParseSceneEnum(saved).value_or(Scenes::SceneEnum::Levels));
    int chosen = 0;
    for (int i = 0; i < 3; ++i) {
        if (i == parsed)
            chosen = i;
        else
            DisableMode(*allAssets[i]);
    }
    EnableMode(*allAssets[chosen]);
    _chosen = chosen;
    if (chosen == 0) _levelsLoaded.Invoke();
    if (chosen == 1) _freemodeLoaded.Invoke();
    if (chosen == 2) _onlineLoaded.Invoke();
}

void ModeSetter::EnableMode(const Group& group) {
    for (const auto& ref : group)
        if (Platform::GameObject* go = ref.Get()) go->SetActive(true);
}

void ModeSetter::DisableMode(const Group& group) {
    for (const auto& ref : group)
        if (Platform::GameObject* go = ref.Get()) go->SetActive(false);
}

} // namespace Vordane::Game
