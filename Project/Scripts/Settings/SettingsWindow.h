#pragma once
// The settings window's behaviour, on its canvas: it shows what the runtime uses now each time it
// opens, saves and applies each choice at once, and plays a click at the new volume when a volume
// slider is let go (by keys or pad, at each step), through that slider's own group. It opens over another screen (the pause pop-up) and gives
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
    static constexpr size_t Channels = std::size(ChannelGroups);
    // By Channel: the sliders (0..100), their read-outs and the clicks each plays through its group (2D).
    std::array<Platform::Ref<Platform::Ui::Slider>, Channels> volumes;
    std::array<Platform::Ref<Platform::Ui::Label>, Channels> volumeTexts;
    std::array<Platform::Ref<Platform::AudioSource>, Channels> clicks;
    std::array<Platform::Ref<Platform::Ui::Button>, 4> controls; // in Controls order
    std::array<Platform::Ref<Platform::Ui::Button>, 3> traffic;  // in TrafficLevels order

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
    void VolumeMoved(size_t channel, float value);

    Platform::Ref<Platform::GameObject> returnTo_;
    Platform::ConnectionSet volumeMoved_;
    std::array<int, Channels> heard_{}; // the volumes last saved and clicked at
};

} // namespace Vordane::Settings
