/*
 * Builds the settings dialog and the button that opens it, and leaves the behaviour to
 * SettingsWindow. Each row places its widgets on the dialog's panel and stores them in the
 * window's arrays by channel or choice index, so the order of words and slots here has to agree
 * with the window's. Presses on the choices and on BACK go back to the window through a Ref that
 * is checked at the press. The sliders get no callback here: the window is only handed them.
 */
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

constexpr Vector2 PanelSize{1400, 880}; // the most a 2400 x 1080 screen has below the banner
constexpr float ControlsX = 330.0f; // where every row's controls start, from the panel's left edge
// Four choices fill a row: 4 * 240 + 3 * 20 = 1020, which from 330 ends at 1350 and leaves 50 of
// the 1400 panel. The slider's width is worked out from these values too.
constexpr float ChoiceWidth = 240.0f;
constexpr float ChoiceGap = 20.0f;

// A row's word, level with its controls (which are 100 high from `top`), shrinking rather than wrapping.
void Heading(GameObject& panel, const std::string& name, const char* text, float top) {
    Label& label = Kit::Text(panel, name, text, Style::Type::Value, Style::Text, true);
    label.horizontalAlign = HorizontalAlign::Left;
    label.autoSize = true;
    label.wordWrap = false;
    label.minFontSize = Style::Type::Small;
    label.maxFontSize = Style::Type::Value;
    // A 60-high word set 20 lower than the 100-high controls has 20 free above and below. Its
    // width of 250 ends it at 310, 20 short of the controls.
    Box(label).Place({0, 1}, {60, top - 20}, {ControlsX - 80, 60});
}

// As wide as a full row of four choices (1400 - 330 - 50 = 1020), so the text lines up with the
// controls above it.
void Note(GameObject& panel, const char* name, const char* text, float y) {
    Label& label = Kit::Text(panel, name, text, Style::Type::Caption, Style::Quiet);
    label.horizontalAlign = HorizontalAlign::Left;
    Box(label).Place({0, 1}, {ControlsX, y}, {PanelSize.x - ControlsX - 50, 44});
}

// A row of choices, each saved the moment it is pressed.
template <size_t N, class Choose>
void Choices(GameObject& panel, const std::string& prefix, const char* const (&words)[N], const char* const (&names)[N],
             float y, std::array<Ref<Button>, N>& out, Choose choose) {
    // Slot i of words, names and out is one and the same choice, and the three must have the same
    // length N or the call does not compile. Button i starts at 330 + i * 260, so the third is at
    // 850.
    for (size_t i = 0; i < N; ++i) {
        Button& b = Kit::Action(panel, prefix + names[i] + "Button", words[i], Style::Role::Quiet, {0, 1},
                                {ControlsX + float(i) * (ChoiceWidth + ChoiceGap), y}, {ChoiceWidth, 100});
        out[i] = &b;
        // The chooser and the index are copied into the call, since both locals are gone by the
        // time of a press.
        b.onClick.AddCall([choose, i] { choose(i); });
    }
}

// The slider is 820 wide (1020 - 200) and ends at 1150, which leaves the right end of the row to
// the 180-wide read-out.
Slider& VolumeSlider(GameObject& panel, const std::string& name, float top) {
    UiStyle style;
    style.accent = Style::Primary;
    style.track = Style::Track;
    style.surface = Style::Text;
    Slider& slider = CreateSlider(panel, name, 0.0f, 100.0f, 100.0f, style);
    // A finger-high control with a slim track and a round handle in its middle.
    Box(slider).Place({0, 1}, {ControlsX, top}, {ChoiceWidth * 4 + ChoiceGap * 3 - 200, 100});
    Transform& t = slider.GetGameObject().GetTransform();
    // The track takes the middle fifth of the height, 0.4 to 0.6 of 100, so it is 20 high. The
    // parts are looked up by name, and one that is not found is skipped.
    for (const char* part : {"Background", "Fill Area"})
        if (Transform* p = t.Find(part)) RectTransform::Of(p->GetGameObject())->SetAnchors({0, 0.4f}, {1, 0.6f});
    if (Transform* area = t.Find("Handle Slide Area")) RectTransform::Of(area->GetGameObject())->Stretch(28, 22, 28, 22);
    return slider;
}

// One volume row: its word, its slider, its read-out and the click it plays through its group.
void VolumeRow(GameObject& panel, SettingsWindow& window, Settings::Channel channel, const char* word, float top) {
    // The channel's number indexes ChannelGroups and the window's volumes, volumeTexts and clicks
    // alike. The group's name also forms the object names, so renaming a group renames the slider
    // that scripts look for.
    const size_t c = size_t(channel);
    const std::string name = std::string(Settings::ChannelGroups[c]) + "Volume";
    Heading(panel, name + "Heading", word, top);
    Slider& slider = VolumeSlider(panel, name + "Slider", top);
    window.volumes[c] = &slider;
    Label& percent = Kit::Text(panel, name + "Text", "100 %", Style::Type::Value, Style::Text, true);
    percent.horizontalAlign = HorizontalAlign::Right;
    Box(percent).Place({1, 1}, {-50, top - 20}, {180, 60});
    window.volumeTexts[c] = &percent;
    Runtime& runtime = panel.GetRuntime();
    AudioSystem* audio = AudioSystem::Of(runtime);
    // Without an audio system the row keeps its slider and read-out but gets no click source, so
    // clicks[c] is not set here.
    if (!audio) return;
    auto& click = window.GetGameObject().AddComponent<AudioSource>();
    click.playOnCreate = false;
    click.spatialBlend = 0.0f;
    click.output = &audio->Group(Settings::ChannelGroups[c]);
    if (AudioClips* clips = AudioClips::Of(runtime)) click.clip = clips->Get(GameClips::Click);
    window.clicks[c] = &click;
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

    // Rows are 105 apart, 5 more than the height of their controls.
    VolumeRow(panel, window, Settings::Channel::Master, "SOUND", -120);
    VolumeRow(panel, window, Settings::Channel::Engine, "ENGINE", -225);
    VolumeRow(panel, window, Settings::Channel::Effects, "EFFECTS", -330);
    // Has to come after the volume rows: slot 0 is filled by one of them and is used here without
    // a null check.
    window.volumes[0].Get()->GetGameObject().AddComponent<NavigationMark>().first = true;

    Ref<SettingsWindow> self(&window);
    Heading(panel, "ControlsHeading", "CONTROLS", -450);
    constexpr const char* controlWords[] = {"KEYBOARD", "CLASSIC", "WHEEL", "ARROWS"};
    constexpr const char* controlNames[] = {"Keyboard", "Classic", "Wheel", "Arrows"};
    // The index is cast straight to Settings::Controls, so the words must stay in the order of
    // that enum's values.
    Choices(panel, "Controls", controlWords, controlNames, -450, window.controls, [self](size_t i) {
        if (SettingsWindow* w = self.Get()) w->ChooseControls(Settings::Controls(i));
    });

    Heading(panel, "TrafficHeading", "TRAFFIC", -565);
    constexpr const char* trafficWords[] = {"LIGHT", "NORMAL", "BUSY"};
    constexpr const char* trafficNames[] = {"Light", "Normal", "Busy"};
    // Here the index goes through the TrafficLevels table instead of a cast, so the words follow
    // the order of that table.
    Choices(panel, "Traffic", trafficWords, trafficNames, -565, window.traffic, [self](size_t i) {
        if (SettingsWindow* w = self.Get()) w->ChooseTraffic(Settings::TrafficLevels[i]);
    });
    // The note runs from 680 to 724 below the panel's top, and BACK reaches up to 740 (880 - 30 -
    // 110), so little room is left for another row.
    Note(panel, "SettingsNote",
         inLevel ? "CONTROLS and TRAFFIC: from the next drive (RESTART to use them now)."
                 : "CONTROLS and TRAFFIC: from the next drive.",
         -680);

    Button& back = Kit::Action(panel, "SettingsBackButton", "BACK", Style::Role::Cancel, {0.5f, 0}, {0, 30}, {300, 110});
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
    // Both objects are looked up at the press: a window that is gone makes it do nothing, and the
    // cover is passed on as it is then.
    open.onClick.AddCall([target, under] {
        if (SettingsWindow* w = target.Get()) w->Open(under.Get());
    });
    return open;
}

} // namespace Vordane
