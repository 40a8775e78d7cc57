#pragma once
// The garage's customisation windows for the shown car: paint (`ColorChange`), glass tint and
// strength (`GlassCustomization`), neon colour and switch (`NeonChange`), the rims (`WheelsSelection`)
// and body height with camber (`Collapse`). Each previews on the car while open, stores its keys for
// the shown car when bought and leaves the car's saved look behind when closed unbought.
//
// Paint, glass, neon and rims are bought through a purchase button (`BuyCustomization`) whose success
// reaches the window's Buy inside the purchase's one store transaction; its failure reaches the
// window's revert. Height and camber are confirmed in the confirmation pop-up and debit their price
// themselves; they store only on the success of their own debit.
//
// Opening a window loads its controls from what the car shows (its saved look), so the first touch
// of a control changes one thing only and buying without touching stores the look as it is. A
// shortfall puts back the saved look on the car and on the controls.
#include <string>

#include "Scripts/Menu/Customization/CustomisationWindow.h"
#include "platform/core/Event.h"

namespace Platform::Ui {
class Label;
class Slider;
class Toggle;
} // namespace Platform::Ui

namespace Vordane::Menu {

class ColorChange : public CustomisationWindow {
public:
    static constexpr std::string_view H = HKey, S = SKey, V = VKey;

    Platform::Ref<BoxSlider> _boxSlider;
    Platform::Ref<Platform::Ui::Slider> _hSlider;
    Platform::Event<float, float, float, int> OnColorChanged;

    void UpdateColor();
    void Buy();
    void SaveColor() { Buy(); }
    void ResetColor();
    void LoadColor();
    Platform::Color GetCarBodyColor() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Connection _deficit;
};

class GlassCustomization : public CustomisationWindow {
public:
    static constexpr std::string_view H = WindowHKey, S = WindowSKey, V = WindowVKey;
    static constexpr std::string_view GlassKey = Vordane::GlassKey;

    Platform::Ref<Platform::Ui::Slider> _slider; // strength: 0 the glass as built, 1 opaque
    Platform::Ref<Platform::Ui::Slider> _hSlider;
    Platform::Ref<BoxSlider> _boxSlider;
    float _defaultValue = 0.24f;
    Platform::Event<float, int> OnGlassChanged;
    Platform::Event<float, float, float, int> OnGlassColorChanged;

    void UpdateGlass();
    void UpdateGlassColor();
    void Buy();
    void SaveGlass() { Buy(); }
    void LoadGlass();
    void LoadColor();
    void ResetWindowColor();
    // The deficit's revert: the saved tint and strength on the car and the controls.
    void ResetGlass();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Connection _deficit;
};

class NeonChange : public CustomisationWindow {
public:
    static constexpr std::string_view H = NHKey, S = NSKey, V = NVKey;
    static constexpr std::string_view IsOn = IsNOnKey;

    Platform::Ref<BoxSlider> _boxSlider;
    Platform::Ref<Platform::Ui::Slider> _hSlider;
    Platform::Ref<Platform::Ui::Toggle> _visibilityToggle;
    Platform::Event<float, float, float, int> OnNeonChanged;
    Platform::Event<bool, int> OnNeonVisibilityChanged;

    void UpdateColor();
    void UpdateVisibility();
    void Buy();
    void SaveColor() { Buy(); }
    void LoadColor();
    void LoadVisibility();
    void ResetColor();
    void ResetVisibility();
    // The deficit's revert: the saved colour and switch on the car and the controls.
    void ResetNeon() {
        ResetColor();
        ResetVisibility();
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Connection _deficit;
};

class WheelsSelection : public CustomisationWindow {
public:
    static constexpr std::string_view WheelKey = Vordane::WheelKey;

    std::string _wheelsTextTemplate = "{0} / {1}";
    Platform::Ref<Platform::Ui::Label> _wheelsText;
    int _maxWheelIndex = 14;
    Platform::Event<int, int> OnWheelsChanged;

    void AddIndex();
    void ReduceIndex();
    void UpdateText();
    void LoadWheel();
    void Buy();
    void SaveWheel() { Buy(); }
    int WheelIndex() const { return _wheelIndex; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();
    int _wheelIndex = 0;
    Platform::Connection _deficit;
};

class Collapse : public CustomisationWindow {
public:
    static constexpr std::string_view CollapseKey = Vordane::CollapseKey, CamberKey = Vordane::CamberKey;
    static constexpr int Price = 100; // dollars a purchase; the designers' file prices "camber" the same

    Platform::Ref<Platform::Ui::Slider> _slider;       // body height offset (m)
    Platform::Ref<Platform::Ui::Slider> _camberSlider;
    int _price = Price; // set from the designers' file by the scene
    Platform::Event<float, float, int> OnCollapseChanged;

    void UpdateCollapse();
    void LoadCollapse();
    void ResetCollapse() { LoadCollapse(); }
    // Opens the confirmation pop-up with the price; its confirm reaches TryBuy.
    void AskToBuy();
    void TryBuy();
    void Buy();
    void SaveCollapse();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool _confirming = false; // the open confirmation pop-up is this window's
    bool _asking = false;     // between asking the wallet for the debit and its answer
    Platform::ConnectionSet _subscriptions;
};

} // namespace Vordane::Menu
