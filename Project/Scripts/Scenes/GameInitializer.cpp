/*
 * Starts two routines side by side, one moving the bar each frame and one owned by the scene
 * loader.
 */
#include "Scripts/Scenes/GameInitializer.h"

#include <algorithm>

#include "Scripts/Scenes/SceneLoader.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"

namespace Vordane::Scenes {

void GameInitializer::StartLoading() {
    StartRoutine(FillBar());
    // The cast drops any fraction, so TimeToLoad should stay whole for the bar and the timer to
    // agree.
    if (SceneLoader* loader = _loader.Get()) loader->StartRoutine(loader->LoadGarageAfterTime(int(TimeToLoad)));
}

Platform::Routine GameInitializer::FillBar() {
    float elapsed = 0.0f;
    while (elapsed < TimeToLoad) {
        if (auto* bar = _progressBar.Get())
            bar->fillAmount = StartValue + (EndValue - StartValue) * std::clamp(elapsed / TimeToLoad, 0.0f, 1.0f);
        elapsed += GetRuntime().GetTime().DeltaTime();
        co_await Platform::NextFrame{};
    }
    if (auto* bar = _progressBar.Get()) bar->fillAmount = EndValue;
}

} // namespace Vordane::Scenes
