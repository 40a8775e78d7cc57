#pragma once
// The tuning area's navigation: the tuning bar's buttons (customisation, upgrade) with their camera
// moves and analytics, greyed out and switched off while the shown car is not bought and hidden
// while the race-type window is open; the header buttons that lead back; the window openers that
// move the camera; and the small presenters the windows share.
#include <array>
#include <string>

#include "Scripts/Menu/CarEntity.h"
#include "Scripts/UI/PopUp.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEvents.h"

namespace Platform::Ui {
class Button;
class Image;
class Label;
class Slider;
class Toggle;
} // namespace Platform::Ui

namespace Vordane::Menu {

class TuningButton : public PopUp {
public:
    Platform::Color _disabledColor{0.45f, 0.47f, 0.52f, 0.75f}; // the face while the car is not bought

    static void SendCustomisationButtonClicked();
    static void SendUpgradeButtonClicked();
    static void OnTuningButtonsClicked();
    void Activate(const CarEntity& carEntity);
    void Disable(const CarEntity& carEntity);

    void OnCreate() override;
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    Platform::Color _originalColor;
    Platform::Ref<Platform::Ui::Image> _image;
    Platform::Ref<Platform::Ui::Button> _button;
    Platform::ConnectionSet _subscriptions;
};

struct HeaderButton {
    static void ReturnToTypeOfRace();
    static void SendTuningButtonCancelled();
    static void ReturnToCustomize();
    static void ReturnToWheelsCustomize();
    static void ReturnToBodyCustomize();
};

struct TuningWindows {
    static void MoveCameraToPaintWindow();
    static void MoveCameraToRimsWindow();
    static void MoveCameraToGlassWindow();
    static void MoveCameraToCollapseWindow();
    static void MoveCameraToNeonWindow();
    static void MoveCameraToBodyWindow();
    static void MoveCameraToSuspensionWindow();
    static void MoveCameraToMainWindow();
};

// Shows a slider's value mapped onto a displayed range ("{0}" receives the float).
class SliderValuePresenter : public Platform::Component {
public:
    Platform::Vector2 _representedRange{0.0f, 1.0f};
    std::string _textTemplate = "{0}";
    Platform::Ref<Platform::Ui::Label> _text;
    Platform::Ref<Platform::Ui::Slider> _slider;

    void OnValueChanged(float value);
    void CalculateRanges();

    void OnEnable() override;
    void OnDisable() override { _changed.Disconnect(); }

private:
    float _sliderRange = 1.0f, _displayRange = 1.0f;
    Platform::Connection _changed;
};

// Fires its wired event when a pointer goes down on its control (windows that start tuning on touch).
class AutomaticTuningActivator : public Platform::Component, public Platform::Ui::PointerDownHandler {
public:
    Platform::WiredEvent<> _activateTuning;
    void OnPointerDown(const Platform::Ui::PointerEvent&) override { _activateTuning.Invoke(); }
};

} // namespace Vordane::Menu

namespace Vordane::UI {

// A toggle's state as one of two texts through a template.
class ToggleText : public Platform::Component {
public:
    std::array<std::string, 2> _textOptions{"OFF", "ON"};
    Platform::Ref<Platform::Ui::Label> _text;
    std::string _template = "{0}";
    Platform::Ref<Platform::Ui::Toggle> _toggle;

    void OnValueChanged(bool value);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { _changed.Disconnect(); }

private:
    Platform::Connection _changed;
};

} // namespace Vordane::UI
