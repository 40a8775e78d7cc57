#pragma once
// The settings window's behaviour, on its canvas: it shows what the runtime uses now each time it
// opens, saves and applies each choice at once, and plays a click at the new volume when the slider is
// let go (by keys or pad, at each step). It opens over another screen (the pause pop-up) and gives
// the keys back to it on BACK.
#include <array>

#include "Scripts/Settings/PlayerSettings.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace Platform {
class AudioSource;
}

namespace Vordane::Settings {

class SettingsWindow : public Platform::Component {
public:
    Platform::Ref<Platform::Ui::Slider> volume; // 0..100 in whole steps
    Platform::Ref<Platform::Ui::Label> volumeText;
    std::array<Platform::Ref<Platform::Ui::Button>, 4> controls; // in Controls order
    std::array<Platform::Ref<Platform::Ui::Button>, 3> traffic;  // in TrafficLevels order
    Platform::Ref<Platform::AudioSource> click;                  // the volume's sample, 2D

    // Hides `from` (when given) and shows the window; BACK shows `from` again.
    void Open(Platform::GameObject* from = nullptr);
    void Close();
    void ChooseControls(Controls choice);
    void ChooseTraffic(float level);

    void OnCreate() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show();
    void VolumeMoved(float value);

    Platform::Ref<Platform::GameObject> returnTo_;
    Platform::Connection volumeMoved_;
    int heard_ = -1; // the volume last saved and clicked at
};

} // namespace Vordane::Settings
