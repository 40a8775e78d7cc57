#pragma once
// What the customisation windows share. Each window names the shown car through the roster; while it
// is open its preview events reach every started car model (each change carries the shown car's
// index, so only that car follows), and it tells the models on the tuning hub when it opens and
// closes, so closing puts the saved look back. The colour windows pick with a hue bar and a
// saturation-value box.
#include <string>
#include <string_view>
#include <type_traits>

#include "Saves/SaveKeys.h"
#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "Scripts/Menu/Customization/CarLoad.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Platform {
class PrefsStore;
}
namespace Platform::Ui {
class Slider;
}

namespace Vordane::Menu {

class BoxSlider;

class CustomisationWindow : public Platform::Component {
public:
    Platform::Ref<CarSelection> _carSelection;

    int CarIndex() const;
    // The shown car's model once it has started (its saved look applied), or null.
    CarLoad* ShownCar() const;

protected:
    // Wires the window's event to `apply` on every started model until the window closes.
    template <class... A>
    void Preview(Platform::Event<A...>& event, std::type_identity_t<void (CarLoad::*)(A...)> apply) {
        const CarSelection* cars = _carSelection.Get();
        if (!cars) return;
        for (const Platform::Ref<CarLoad>& car : cars->Cars)
            if (const CarLoad* c = car.Get(); c && c->HasStarted())
                _previews.Add(event.Connect([car, apply](A... args) {
                    if (CarLoad* model = car.Get()) (model->*apply)(args...);
                }));
    }
    void StopPreviews() { _previews.Clear(); }
    // prefix + the shown car's index.
    std::string Key(std::string_view prefix) const;
    Platform::PrefsStore& Store() const;

private:
    Platform::ConnectionSet _previews;
};

// A hue bar and a saturation-value box: the colour they pick, and showing one on them.
struct ColorControls {
    Platform::Ref<Platform::Ui::Slider> hue;
    Platform::Ref<BoxSlider> box;

    Hsv Picked() const;
    // Silently: what the controls show is already what the car shows.
    void Show(Hsv color) const;
};

} // namespace Vordane::Menu
