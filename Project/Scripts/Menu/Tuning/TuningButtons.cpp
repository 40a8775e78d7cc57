/*
 * Most handlers here turn a click into events on the menu hub, usually a camera request, without
 * touching the camera themselves. The tuning button also listens to that hub: the car choice
 * events switch its colour and whether it can be pressed, and the race-type events hide it and
 * bring it back. The slider and toggle presenters are connected to their control while enabled and
 * write its value through a template into a label. Each also writes once by itself, so the label
 * has a text before the first change.
 */
#include "Scripts/Menu/Tuning/TuningButtons.h"

#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "platform/core/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace Vordane::Menu {

using namespace Platform;
using Analytics::AnalyticsEvents;
using Analytics::SingleEventButtons;

void TuningButton::OnCreate() {
    _image = GetComponent<Ui::Image>();
    _button = GetComponent<Ui::Button>();
    // Read before the subscriptions exist, because Activate paints this colour back; read after a
    // Disable, it would be the disabled colour.
    if (Ui::Image* image = _image.Get()) _originalColor = image->color;
    _subscriptions.Add(MenuUIEvents::ChoseUnlockedCar.Connect(this, &TuningButton::Activate));
    _subscriptions.Add(MenuUIEvents::ChoseLockedCar.Connect(this, &TuningButton::Disable));
    // These connections last until OnDestroy rather than OnDisable, so a hidden button still hears
    // the event that brings it back.
    _subscriptions.Add(MenuUIEvents::OnCancelTypeOfRaceButtonClicked.Connect([this] { EnablePopUp(); }));
    _subscriptions.Add(MenuUIEvents::OnTypeOfRaceButtonClicked.Connect([this] { DisablePopUp(); }));
}

void TuningButton::SendCustomisationButtonClicked() {
    MenuUIEvents::SendCameraMove(CamerasEnum::Customize);
    AnalyticsEvents::SendSingleEventButtonClicked(SingleEventButtons::Customization);
    MenuUIEvents::SendCameraLockedToMove(false);
}

void TuningButton::SendUpgradeButtonClicked() {
    MenuUIEvents::SendCameraMove(CamerasEnum::Upgrade);
    AnalyticsEvents::SendSingleEventButtonClicked(SingleEventButtons::Upgrade);
    MenuUIEvents::SendCameraLockedToMove(false);
}

void TuningButton::OnTuningButtonsClicked() { MenuUIEvents::SendCameraLockedToMove(false); }

void TuningButton::Activate(const CarEntity&) {
    if (Ui::Image* image = _image.Get()) image->color = _originalColor;
    if (Ui::Button* button = _button.Get()) button->SetInteractable(true);
}

void TuningButton::Disable(const CarEntity&) {
    if (Ui::Image* image = _image.Get()) image->color = _disabledColor;
    if (Ui::Button* button = _button.Get()) button->SetInteractable(false);
}

// Raises the same event as the race-type button, so the race-type window opens and the tuning
// buttons hide themselves.
void HeaderButton::ReturnToTypeOfRace() { MenuUIEvents::SendTypeOfRaceButtonClicked(); }
// Besides requesting the main view, this raises the camera lock event with false; the three
// returns below only request a view.
void HeaderButton::SendTuningButtonCancelled() {
    MenuUIEvents::SendCameraMove(CamerasEnum::Main);
    MenuUIEvents::SendCameraLockedToMove(false);
}
void HeaderButton::ReturnToCustomize() { MenuUIEvents::SendCameraMove(CamerasEnum::Customize); }
void HeaderButton::ReturnToWheelsCustomize() { MenuUIEvents::SendCameraMove(CamerasEnum::Wheels); }
void HeaderButton::ReturnToBodyCustomize() { MenuUIEvents::SendCameraMove(CamerasEnum::Body); }

void TuningWindows::MoveCameraToPaintWindow() { MenuUIEvents::SendCameraMove(CamerasEnum::Paint); }
void TuningWindows::MoveCameraToRimsWindow() { MenuUIEvents::SendCameraMove(CamerasEnum::Wheels); }
void TuningWindows::MoveCameraToGlassWindow() { MenuUIEvents::SendCameraMove(CamerasEnum::Glass); }
void TuningWindows::MoveCameraToCollapseWindow() { MenuUIEvents::SendCameraMove(CamerasEnum::Rings); }
void TuningWindows::MoveCameraToNeonWindow() { MenuUIEvents::SendCameraMove(CamerasEnum::Neon); }
void TuningWindows::MoveCameraToBodyWindow() { MenuUIEvents::SendCameraMove(CamerasEnum::Body); }
void TuningWindows::MoveCameraToSuspensionWindow() { MenuUIEvents::SendCameraMove(CamerasEnum::Suspension); }
// "Main" is the tuning area's own main view, hence Customize; CamerasEnum::Main is what
// SendTuningButtonCancelled requests on the way out.
void TuningWindows::MoveCameraToMainWindow() { MenuUIEvents::SendCameraMove(CamerasEnum::Customize); }

void SliderValuePresenter::OnEnable() {
    if (Ui::Slider* slider = _slider.Get()) {
        _changed = slider->ValueChanged.Connect(this, &SliderValuePresenter::OnValueChanged);
        // Must precede the first OnValueChanged, which scales by the ranges computed here.
        CalculateRanges();
        OnValueChanged(slider->Value());
    }
}

// Both widths are cached, so after a change to the slider's limits or to _representedRange this
// has to run again before the next value is shown.
void SliderValuePresenter::CalculateRanges() {
    const Ui::Slider* slider = _slider.Get();
    _sliderRange = slider ? slider->MaxValue() - slider->MinValue() : 1.0f;
    _displayRange = _representedRange.y - _representedRange.x;
}

// Maps linearly from the slider's range to the displayed one: on a slider from 0 to 10 shown as 50
// to 150, the value 4 becomes 4 * 100 / 10 + 50 = 90.
void SliderValuePresenter::OnValueChanged(float value) {
    const Ui::Slider* slider = _slider.Get();
    const float min = slider ? slider->MinValue() : 0.0f;
    // A slider with no range shows the low end instead of dividing by zero.
    const float shown = _sliderRange != 0.0f ? (value - min) * _displayRange / _sliderRange + _representedRange.x : _representedRange.x;
    if (Ui::Label* text = _text.Get()) text->SetText(Format(_textTemplate, shown));
}

} // namespace Vordane::Menu

namespace Vordane::UI {

using namespace Platform;

void ToggleText::OnCreate() {
    if (!_toggle.Get()) _toggle = GetComponent<Ui::Toggle>();
    if (const Ui::Toggle* toggle = _toggle.Get()) OnValueChanged(toggle->IsOn());
}

void ToggleText::OnEnable() {
    if (!_toggle.Get()) _toggle = GetComponent<Ui::Toggle>();
    if (Ui::Toggle* toggle = _toggle.Get()) _changed = toggle->ValueChanged.Connect(this, &ToggleText::OnValueChanged);
}

void ToggleText::OnValueChanged(bool value) {
    // The state picks the index, so _textOptions must keep the off text first and the on text
    // second.
    if (Ui::Label* text = _text.Get()) text->SetText(Format(_template, _textOptions[value ? 1 : 0]));
}

} // namespace Vordane::UI
