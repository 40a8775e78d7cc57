#pragma once
// The boot scene's component: fills the bar from empty to full in TimeToLoad seconds and, in the same
// frame it starts, runs the scene loader's timer that requests the garage after those seconds. The
// two run independently; the bar ends at exactly 1 however far the last frame overshoots.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace Platform::Ui {
class Image;
}

namespace Vordane::Scenes {

class SceneLoader;

class GameInitializer : public Platform::Component {
public:
    static constexpr float TimeToLoad = 2.0f;
    static constexpr float StartValue = 0.0f;
    static constexpr float EndValue = 1.0f;

    Platform::Ref<SceneLoader> _loader;
    Platform::Ref<Platform::Ui::Image> _progressBar; // a filled image

    void StartLoading();

    void Start() override { StartLoading(); }

private:
    Platform::Routine FillBar();
};

} // namespace Vordane::Scenes
