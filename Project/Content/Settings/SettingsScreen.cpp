#include "Content/Settings/SettingsScreen.h"

#include <string>

#include "Content/Style/Layout.h"
#include "Scripts/Audio/GameClips.h"
#include "Scripts/Settings/SettingsWindow.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;
using namespace Platform::Ui;
using Kit::Box;
using Settings::SettingsWindow;

constexpr Vector2 PanelSize{1400, 820};
constexpr float ControlsX = 330.0f; // where every row's controls start, from the panel's left edge
constexpr float ChoiceWidth = 240.0f;
constexpr float ChoiceGap = 20.0f;

// A row's word, level with its controls (which are 100 high from `top`), shrinking rather than wrapping.
void Heading(GameObject& panel, const char* name, const char* text, float top) {
    Label& label = Kit::Text(panel, name, text, Style::Type::Value, Style::Text, true);
    label.horizontalAlign = HorizontalAlign::Left;
    label.autoSize = true;
    label.wordWrap = false;
    label.minFontSize = Style::Type::Small;
    label.maxFontSize = Style::Type::Value;
    Box(label).Place({0, 1}, {60, top - 20}, {ControlsX - 80, 60});
}

void Note(GameObject& panel, const char* name, const char* text, float y) {
    Label& label = Kit::Text(panel, name, text, Style::Type::Caption, Style::Quiet);
    label.horizontalAlign = HorizontalAlign::Left;
    Box(label).Place({0, 1}, {ControlsX, y}, {PanelSize.x - ControlsX - 50, 44});
}

// A row of choices, each saved the moment it is pressed.
template <size_t N, class Choose>
void Choices(GameObject& panel, const std::string& prefix, const char* const (&words)[N], const char* const (&names)[N],
             float y, std::array<Ref<Button>, N>& out, Choose choose) {
    for (size_t i = 0; i < N; ++i) {
        Button& b = Kit::Action(panel, prefix + names[i] + "Button", words[i], Style::Role::Quiet, {0, 1},
                                {ControlsX + float(i) * (ChoiceWidth + ChoiceGap), y}, {ChoiceWidth, 100});
        out[i] = &b;
        b.onClick.AddCall([choose, i] { choose(i); });
    }
}

Slider& VolumeSlider(GameObject& panel, float y) {
    UiStyle style;
    style.accent = Style::Primary;
    style.track = Style::Track;
    style.surface = Style::Text;
    Slider& slider = CreateSlider(panel, "VolumeSlider", 0.0f, 100.0f, 100.0f, style);
    // A finger-high control with a slim track and a round handle in its middle.
    Box(slider).Place({0, 1}, {ControlsX, y}, {ChoiceWidth * 4 + ChoiceGap * 3 - 200, 100});
    Transform& t = slider.GetGameObject().GetTransform();
    for (const char* part : {"Background", "Fill Area"})
        if (Transform* p = t.Find(part)) RectTransform::Of(p->GetGameObject())->SetAnchors({0, 0.4f}, {1, 0.6f});
    if (Transform* area = t.Find("Handle Slide Area")) RectTransform::Of(area->GetGameObject())->Stretch(28, 22, 28, 22);
    return slider;
}

} // namespace

SettingsWindow& BuildSettingsWindow(Scene& scene, bool inLevel) {
    Kit::DialogSpec spec;
    spec.name = "SettingsWindow";
    spec.title = "SETTINGS";
    spec.panel = PanelSize;
    spec.withBody = false;
    spec.sortOrder = 30; // over the pause pop-up it opens from
    Kit::Dialog dialog = Kit::BuildDialog(scene, spec);
    GameObject& panel = *dialog.panel;
    auto& window = dialog.root->AddComponent<SettingsWindow>();

    Heading(panel, "SoundHeading", "SOUND", -140);
    Slider& volume = VolumeSlider(panel, -140);
    volume.GetGameObject().AddComponent<NavigationMark>().first = true;
    window.volume = &volume;
    Label& percent = Kit::Text(panel, "VolumeText", "100 %", Style::Type::Value, Style::Text, true);
    percent.horizontalAlign = HorizontalAlign::Right;
    Box(percent).Place({1, 1}, {-50, -160}, {180, 60});
    window.volumeText = &percent;
    if (AudioSystem* audio = AudioSystem::Of(scene.GetRuntime())) {
        auto& click = dialog.root->AddComponent<AudioSource>();
        click.playOnCreate = false;
        click.spatialBlend = 0.0f;
        click.output = &audio->Group("Effects");
        if (AudioClips* clips = AudioClips::Of(scene.GetRuntime())) click.clip = clips->Get(GameClips::Click);
        window.click = &click;
    }

    Ref<SettingsWindow> self(&window);
    Heading(panel, "ControlsHeading", "CONTROLS", -290);
    constexpr const char* controlWords[] = {"KEYBOARD", "CLASSIC", "WHEEL", "ARROWS"};
    constexpr const char* controlNames[] = {"Keyboard", "Classic", "Wheel", "Arrows"};
    Choices(panel, "Controls", controlWords, controlNames, -290, window.controls, [self](size_t i) {
        if (SettingsWindow* w = self.Get()) w->ChooseControls(Settings::Controls(i));
    });
    const char* later = inLevel ? "From the next drive: RESTART to use it now." : "From the next drive.";
    Note(panel, "ControlsNote", later, -400);

    Heading(panel, "TrafficHeading", "TRAFFIC", -470);
    constexpr const char* trafficWords[] = {"LIGHT", "NORMAL", "BUSY"};
    constexpr const char* trafficNames[] = {"Light", "Normal", "Busy"};
    Choices(panel, "Traffic", trafficWords, trafficNames, -470, window.traffic, [self](size_t i) {
        if (SettingsWindow* w = self.Get()) w->ChooseTraffic(Settings::TrafficLevels[i]);
    });
    Note(panel, "TrafficNote", later, -580);

    Button& back = Kit::Action(panel, "SettingsBackButton", "BACK", Style::Role::Cancel, {0.5f, 0}, {0, 40}, {300, 110});
    back.GetGameObject().AddComponent<NavigationMark>().back = true;
    back.onClick.AddCall([self] {
        if (SettingsWindow* w = self.Get()) w->Close();
    });
    return window;
}

Button& SettingsButton(GameObject& parent, SettingsWindow& window, GameObject* cover, Vector2 anchor, Vector2 position,
                       Vector2 size) {
    Button& open = Kit::Action(parent, "SettingsButton", "SETTINGS", Style::Role::Quiet, anchor, position, size);
    Ref<SettingsWindow> target(&window);
    Ref<GameObject> under(cover);
    open.onClick.AddCall([target, under] {
        if (SettingsWindow* w = target.Get()) w->Open(under.Get());
    });
    return open;
}

} // namespace Vordane
