/*
 * Shows the player's settings and passes changes on to the PlayerSettings functions. Show fills
 * the controls from what the runtime is using, on each enabling and after a layout or traffic
 * choice. Volumes take two steps: VolumeMoved makes a moving slider audible, and Update saves the
 * value once the slider is no longer held. The array heard_ holds the last settled percentages,
 * which Update compares against.
 */
#include "Scripts/Settings/SettingsWindow.h"

#include <cmath>
#include <string>

#include "Content/Style/Style.h"
#include "Scripts/Services.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"

namespace Vordane::Settings {

using namespace Platform;
using namespace Platform::Ui;

namespace {

// A button that is not wired, or has no image, is skipped.
void Mark(const Ref<Button>& button, bool chosen) {
    if (Button* b = button.Get())
        if (Image* face = b->GetGameObject().GetComponent<Image>()) face->color = chosen ? Style::Hero : Style::Tile;
}

std::string Percent(int percent) { return std::to_string(percent) + " %"; }

} // namespace

void SettingsWindow::OnCreate() {
    // The channel index is captured by value, so each slider keeps reporting its own channel after
    // the loop ends.
    for (size_t c = 0; c < Channels; ++c)
        if (Slider* s = volumes[c].Get()) volumeMoved_.Add(s->ValueChanged.Connect([this, c](float v) { VolumeMoved(c, v); }));
}

void SettingsWindow::OnDestroy() { volumeMoved_.Clear(); }

void SettingsWindow::OnEnable() { Show(); }

void SettingsWindow::Open(GameObject* from) {
    returnTo_ = from;
    if (from) from->SetActive(false);
    GetGameObject().SetActive(true);
}

void SettingsWindow::Close() {
    GetGameObject().SetActive(false);
    if (GameObject* back = returnTo_.Get()) back->SetActive(true);
    // Forgotten after use, so a later Close without an Open does not bring the old object back.
    returnTo_ = nullptr;
}

void SettingsWindow::Show() {
    Runtime& runtime = GetRuntime();
    for (size_t c = 0; c < Channels; ++c) {
        // Matching heard_ to the slider keeps Update from taking the refresh for a change, which
        // would save it and play a click.
        heard_[c] = CurrentVolume(runtime, Channel(c));
        // Set without notifying, or the refresh would run VolumeMoved.
        if (Slider* s = volumes[c].Get()) s->SetValueWithoutNotify(float(heard_[c]));
        if (Label* t = volumeTexts[c].Get()) t->SetText(Percent(heard_[c]));
    }
    const Controls layout = CurrentControls(runtime);
    for (size_t i = 0; i < controls.size(); ++i) Mark(controls[i], Controls(i) == layout);
    const float level = TrafficLevel(runtime);
    // A level from outside the window's choices, such as 2, leaves every traffic button unmarked.
    for (size_t i = 0; i < traffic.size(); ++i) Mark(traffic[i], std::fabs(TrafficLevels[i] - level) < 0.001f);
}

void SettingsWindow::ChooseControls(Controls choice) {
    SetControls(GetRuntime(), choice);
    // Marks are redrawn from the runtime rather than from the argument, so they show what was
    // really applied.
    Show();
}

void SettingsWindow::ChooseTraffic(float level) {
    SetTraffic(GetRuntime(), level);
    Show();
}

void SettingsWindow::VolumeMoved(size_t channel, float value) {
    const int percent = int(std::lround(value));
    // heard_ is deliberately not updated here: the difference is how Update knows there is
    // something to save.
    HearVolume(GetRuntime(), percent, Channel(channel));
    if (Label* t = volumeTexts[channel].Get()) t->SetText(Percent(percent));
}

void SettingsWindow::Update() {
    for (size_t c = 0; c < Channels; ++c) {
        const Slider* s = volumes[c].Get();
        if (!s || s->IsHeld()) continue;
        const int percent = int(std::lround(s->Value()));
        // Dragging from 80 to 30 and back to 80 before letting go saves nothing and plays no
        // click; the mix is already back at 80 through VolumeMoved.
        if (percent == heard_[c]) continue;
        // Let go (or stepped by a key): kept, and heard at its new level.
        heard_[c] = percent;
        SetVolume(GetRuntime(), percent, Channel(c));
        if (AudioSource* click = clicks[c].Get()) click->Play();
    }
}

} // namespace Vordane::Settings
