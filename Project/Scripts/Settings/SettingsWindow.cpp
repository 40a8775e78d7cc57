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

void Mark(const Ref<Button>& button, bool chosen) {
    if (Button* b = button.Get())
        if (Image* face = b->GetGameObject().GetComponent<Image>()) face->color = chosen ? Style::Hero : Style::Tile;
}

std::string Percent(int percent) { return std::to_string(percent) + " %"; }

} // namespace

void SettingsWindow::OnCreate() {
    if (Slider* s = volume.Get()) volumeMoved_ = s->ValueChanged.Connect([this](float v) { VolumeMoved(v); });
}

void SettingsWindow::OnDestroy() { volumeMoved_.Disconnect(); }

void SettingsWindow::OnEnable() { Show(); }

void SettingsWindow::Open(GameObject* from) {
    returnTo_ = from;
    if (from) from->SetActive(false);
    GetGameObject().SetActive(true);
}

void SettingsWindow::Close() {
    GetGameObject().SetActive(false);
    if (GameObject* back = returnTo_.Get()) back->SetActive(true);
    returnTo_ = nullptr;
}

void SettingsWindow::Show() {
    Runtime& runtime = GetRuntime();
    heard_ = CurrentVolume(runtime);
    if (Slider* s = volume.Get()) s->SetValueWithoutNotify(float(heard_));
    if (Label* t = volumeText.Get()) t->SetText(Percent(heard_));
    const Controls layout = CurrentControls(runtime);
    for (size_t i = 0; i < controls.size(); ++i) Mark(controls[i], Controls(i) == layout);
    const float level = TrafficLevel(runtime);
    for (size_t i = 0; i < traffic.size(); ++i) Mark(traffic[i], std::fabs(TrafficLevels[i] - level) < 0.001f);
}

void SettingsWindow::ChooseControls(Controls choice) {
    SetControls(GetRuntime(), choice);
    Show();
}

void SettingsWindow::ChooseTraffic(float level) {
    SetTraffic(GetRuntime(), level);
    Show();
}

void SettingsWindow::VolumeMoved(float value) {
    const int percent = int(std::lround(value));
    HearVolume(GetRuntime(), percent);
    if (Label* t = volumeText.Get()) t->SetText(Percent(percent));
}

void SettingsWindow::Update() {
    const Slider* s = volume.Get();
    if (!s || s->IsHeld()) return;
    const int percent = int(std::lround(s->Value()));
    if (percent == heard_) return;
    // Let go (or stepped by a key): kept, and heard at its new level.
    heard_ = percent;
    SetVolume(GetRuntime(), percent);
    if (AudioSource* c = click.Get()) c->Play();
}

} // namespace Vordane::Settings
