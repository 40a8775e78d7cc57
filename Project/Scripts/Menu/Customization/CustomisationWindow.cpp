/*
 * Finds the car and store keys a customisation window works with, and carries a colour between an
 * Hsv and the hue bar and saturation-value box.
 */
#include "Scripts/Menu/Customization/CustomisationWindow.h"

#include "Scripts/Menu/Customization/ColorPicker.h"
#include "Scripts/Services.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Slider.h"

namespace Vordane::Menu {

using namespace Platform;

int CustomisationWindow::CarIndex() const {
    const CarSelection* cars = _carSelection.Get();
    // Without a selection, keys are still composed for index 0, whereas ShownCar returns null.
    return cars ? cars->GetCarIndex() : 0;
}

CarLoad* CustomisationWindow::ShownCar() const {
    const CarSelection* cars = _carSelection.Get();
    const int index = CarIndex();
    if (!cars || index < 0 || size_t(index) >= cars->Cars.size()) return nullptr;
    CarLoad* car = cars->Cars[size_t(index)].Get();
    // A model that has not started is withheld, because its default colours and body baseline are
    // not recorded yet.
    return car && car->HasStarted() ? car : nullptr;
}

std::string CustomisationWindow::Key(std::string_view prefix) const { return ComposeKey(prefix, CarIndex()).value_or(std::string()); }

PrefsStore& CustomisationWindow::Store() const { return Prefs(GetRuntime()); }

Hsv ColorControls::Picked() const {
    const Ui::Slider* h = hue.Get();
    const BoxSlider* b = box.Get();
    const Vector2 sv = b ? b->GetValue() : Vector2::Zero();
    // A missing control contributes 0 to its components.
    return {h ? h->Value() : 0.0f, sv.x, sv.y};
}

void ColorControls::Show(Hsv color) const {
    // Set without notifying, so loading a colour is not mistaken for a player's pick.
    if (Ui::Slider* h = hue.Get()) h->SetValueWithoutNotify(color.h);
    if (BoxSlider* b = box.Get()) b->SetValueWithoutNotify(color.s, color.v);
}

} // namespace Vordane::Menu
