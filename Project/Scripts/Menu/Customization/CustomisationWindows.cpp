/*
 * Five garage windows try a look on the shown car and write it to the prefs store on Buy. On
 * enable, each listens for a dollar shortfall, connects its previews, announces itself to the
 * tuning hub and fills its controls from the saved look. A control handler raises an event
 * carrying the car index, Buy reads the controls (or the rim counter) again and stores under keys
 * for that index, and the revert methods send saved values through those same events. Disabling
 * cuts the previews before the close is announced. Collapse alone talks to the wallet, guarded by
 * two flags.
 */
#include "Scripts/Menu/Customization/CustomisationWindows.h"

#include <algorithm>

#include "Scripts/Menu/Customization/ColorPicker.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Menu/TuningWindowsEvents.h"
#include "Scripts/Wallet/CurrencyEvents.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Projector.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace Vordane::Menu {

using namespace Platform;
using LookColor = CarLoad::LookColor;

// --- paint ---------------------------------------------------------------------------------------

void ColorChange::OnEnable() {
    _deficit = CurrencyEvents::OnDollarsDeficient.Connect(this, &ColorChange::ResetColor);
    // Connected before anything is raised, because both UpdateColor and ResetColor reach the car
    // only through this event.
    Preview(OnColorChanged, &CarLoad::UpdateColor);
    TuningWindowsEvents::SendOnColorWindowActivated(true);
    LoadColor();
}

void ColorChange::OnDisable() {
    _deficit.Disconnect();
    StopPreviews();
    TuningWindowsEvents::SendOnColorWindowActivated(false);
}

void ColorChange::UpdateColor() {
    const Hsv c = ColorControls{_hSlider, _boxSlider}.Picked();
    OnColorChanged.Raise(c.h, c.s, c.v, CarIndex());
}

// Reads the controls afresh instead of a remembered preview, so the stored colour is the one they
// show at this moment. No money is taken here.
void ColorChange::Buy() { SetHsv(Store(), Key(H), Key(S), Key(V), ColorControls{_hSlider, _boxSlider}.Picked()); }

// The event repaints the car, then LoadColor moves the controls silently, so the revert causes no
// second preview. It needs the previews connected: after OnDisable the event no longer reaches the
// models through Preview.
void ColorChange::ResetColor() {
    const Hsv c = CarLoad::SavedColor(Store(), LookColor::Body, CarIndex());
    OnColorChanged.Raise(c.h, c.s, c.v, CarIndex());
    LoadColor();
}

void ColorChange::LoadColor() { ColorControls{_hSlider, _boxSlider}.Show(CarLoad::SavedColor(Store(), LookColor::Body, CarIndex())); }

// White stands in while no model is shown or the shown one has not started.
Color ColorChange::GetCarBodyColor() const {
    const CarLoad* car = ShownCar();
    return car ? car->GetColor() : Color::White();
}

// --- glass ---------------------------------------------------------------------------------------

void GlassCustomization::OnCreate() {
    // Set silently: no preview is connected yet, and OnEnable raises the slider's value itself.
    if (Ui::Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(_defaultValue);
}

void GlassCustomization::OnEnable() {
    _deficit = CurrencyEvents::OnDollarsDeficient.Connect(this, &GlassCustomization::ResetGlass);
    Preview(OnGlassChanged, &CarLoad::UpdateGlass);
    Preview(OnGlassColorChanged, &CarLoad::UpdateGlassColor);
    TuningWindowsEvents::SendOnGlassWindowActivated(true);
    LoadColor();
    // The strength slider keeps its own value (0.24 the first time); the car shows it, so what is
    // bought is what was seen.
    UpdateGlass();
}

void GlassCustomization::OnDisable() {
    _deficit.Disconnect();
    StopPreviews();
    TuningWindowsEvents::SendOnGlassWindowActivated(false);
}

void GlassCustomization::UpdateGlass() {
    const Ui::Slider* slider = _slider.Get();
    // A missing slider counts as 0, the same fallback Buy stores, so preview and purchase agree.
    OnGlassChanged.Raise(slider ? slider->Value() : 0.0f, CarIndex());
}

void GlassCustomization::UpdateGlassColor() {
    const Hsv c = ColorControls{_hSlider, _boxSlider}.Picked();
    OnGlassColorChanged.Raise(c.h, c.s, c.v, CarIndex());
}

void GlassCustomization::Buy() {
    PrefsStore& store = Store();
    const Ui::Slider* slider = _slider.Get();
    store.SetFloat(Key(GlassKey), slider ? slider->Value() : 0.0f);
    SetHsv(store, Key(H), Key(S), Key(V), ColorControls{_hSlider, _boxSlider}.Picked());
}

void GlassCustomization::LoadGlass() {
    // A strength never bought loads as 0, not as _defaultValue: after a shortfall on such a car
    // the slider goes from 0.24 to 0.
    if (Ui::Slider* slider = _slider.Get()) slider->SetValue(Store().GetFloat(Key(GlassKey), 0.0f));
}

void GlassCustomization::LoadColor() {
    // The controls move only for a started model with at least one entry in _mirrorRenderers;
    // otherwise they keep what they showed before.
    if (ShownCar() && !ShownCar()->_mirrorRenderers.empty())
        ColorControls{_hSlider, _boxSlider}.Show(CarLoad::SavedColor(Store(), LookColor::Glass, CarIndex()));
}

void GlassCustomization::ResetWindowColor() {
    const Hsv c = CarLoad::SavedColor(Store(), LookColor::Glass, CarIndex());
    OnGlassColorChanged.Raise(c.h, c.s, c.v, CarIndex());
    LoadColor();
}

// LoadGlass has to come before UpdateGlass, which sends whatever the slider holds to the car.
void GlassCustomization::ResetGlass() {
    ResetWindowColor();
    LoadGlass();
    UpdateGlass(); // also when the slider already sat at the saved value
}

// --- neon ----------------------------------------------------------------------------------------

void NeonChange::OnEnable() {
    _deficit = CurrencyEvents::OnDollarsDeficient.Connect(this, &NeonChange::ResetNeon);
    Preview(OnNeonChanged, &CarLoad::UpdateNeon);
    Preview(OnNeonVisibilityChanged, &CarLoad::UpdateNeonVisibility);
    TuningWindowsEvents::SendOnNeonWindowActivated(true);
    LoadColor();
    LoadVisibility();
}

void NeonChange::OnDisable() {
    _deficit.Disconnect();
    StopPreviews();
    TuningWindowsEvents::SendOnNeonWindowActivated(false);
}

void NeonChange::UpdateColor() {
    const Hsv c = ColorControls{_hSlider, _boxSlider}.Picked();
    OnNeonChanged.Raise(c.h, c.s, c.v, CarIndex());
}

void NeonChange::UpdateVisibility() {
    const Ui::Toggle* toggle = _visibilityToggle.Get();
    OnNeonVisibilityChanged.Raise(toggle && toggle->IsOn(), CarIndex());
}

void NeonChange::Buy() {
    PrefsStore& store = Store();
    SetHsv(store, Key(H), Key(S), Key(V), ColorControls{_hSlider, _boxSlider}.Picked());
    const Ui::Toggle* toggle = _visibilityToggle.Get();
    // The switch is stored even when it is off, so that ResetVisibility can tell a bought "off"
    // from a switch never bought. A missing toggle stores off.
    SetBool(store, Key(IsOn), toggle && toggle->IsOn());
}

void NeonChange::LoadColor() {
    const CarLoad* car = ShownCar();
    if (car && car->_neon.Get()) ColorControls{_hSlider, _boxSlider}.Show(CarLoad::SavedColor(Store(), LookColor::Neon, CarIndex()));
}

void NeonChange::LoadVisibility() {
    const CarLoad* car = ShownCar();
    const Projector* neon = car ? car->_neon.Get() : nullptr;
    // Copies the projector's live state, not the store, so a neon whose switch was never bought
    // shows as built. Silent, so that loading does not count as a change.
    if (Ui::Toggle* toggle = _visibilityToggle.Get(); toggle && neon) toggle->SetIsOnWithoutNotify(neon->IsEnabled());
}

void NeonChange::ResetColor() {
    const Hsv c = CarLoad::SavedColor(Store(), LookColor::Neon, CarIndex());
    OnNeonChanged.Raise(c.h, c.s, c.v, CarIndex());
    LoadColor();
}

void NeonChange::ResetVisibility() {
    // What the car shows when nothing previews: the bought switch, else the neon as built.
    const CarLoad* car = ShownCar();
    const std::string key = Key(IsOn);
    // HasKey makes the choice because GetBool alone could not separate a stored false from no
    // entry. With no entry and no started car the result is off.
    const bool on = Store().HasKey(key) ? GetBool(Store(), key) : car && car->NeonAuthoredOn();
    // Raised before LoadVisibility, which reads the projector: in the other order the toggle would
    // copy the unbought preview.
    OnNeonVisibilityChanged.Raise(on, CarIndex());
    LoadVisibility();
}

// --- rims ----------------------------------------------------------------------------------------

void WheelsSelection::OnEnable() {
    _deficit = CurrencyEvents::OnDollarsDeficient.Connect(this, &WheelsSelection::LoadWheel);
    Preview(OnWheelsChanged, &CarLoad::UpdateWheel);
    TuningWindowsEvents::SendOnRimsWindowActivated(true);
    // The counter starts on the rim the car wears, so buying without a step keeps it.
    _wheelIndex = std::clamp(Store().GetInt(Key(WheelKey), 0), 0, std::max(_maxWheelIndex, 0));
    // Only the text is refreshed, with no event, since the car already wears this rim.
    UpdateText();
}

void WheelsSelection::OnDisable() {
    _deficit.Disconnect();
    StopPreviews();
    TuningWindowsEvents::SendOnRimsWindowActivated(false);
}

void WheelsSelection::AddIndex() {
    // Wraps past the end: with _maxWheelIndex 14, a step from 14 gives 0, and ReduceIndex takes 0
    // back to 14.
    _wheelIndex = _wheelIndex + 1 > _maxWheelIndex ? 0 : _wheelIndex + 1;
    Changed();
}

void WheelsSelection::ReduceIndex() {
    _wheelIndex = _wheelIndex - 1 < 0 ? _maxWheelIndex : _wheelIndex - 1;
    Changed();
}

void WheelsSelection::Changed() {
    OnWheelsChanged.Raise(_wheelIndex, CarIndex());
    UpdateText();
}

void WheelsSelection::UpdateText() {
    // The index counts from 0 and the text from 1, so index 0 with a maximum of 14 reads "1 / 15".
    if (Ui::Label* text = _wheelsText.Get()) text->SetText(Format(_wheelsTextTemplate, _wheelIndex + 1, _maxWheelIndex + 1));
}

void WheelsSelection::LoadWheel() {
    // A saved index outside the range is pulled in, so 20 becomes 14 when the maximum is 14. The
    // inner max keeps the upper bound from falling below 0, as std::clamp needs its bounds in
    // order.
    _wheelIndex = std::clamp(Store().GetInt(Key(WheelKey), 0), 0, std::max(_maxWheelIndex, 0));
    Changed(); // the counter follows the rim put back
}

void WheelsSelection::Buy() { Store().SetInt(Key(WheelKey), _wheelIndex); }

// --- height and camber ---------------------------------------------------------------------------

void Collapse::OnEnable() {
    _subscriptions.Add(CurrencyEvents::OnDollarsSuccesfull.Connect(this, &Collapse::Buy));
    _subscriptions.Add(CurrencyEvents::OnDollarsDeficient.Connect([this] {
        // The shortfall notice is shared by all dollar debits, so _asking picks out the one TryBuy
        // started.
        if (!_asking) return; // another debit's shortfall
        LoadCollapse();
        CurrencyEvents::SendUnableToUpgrade();
    }));
    _subscriptions.Add(MenuUIEvents::OnConfirmButtonClicked.Connect(this, &Collapse::TryBuy));
    // Confirmed or cancelled, the pop-up closes with this notice.
    _subscriptions.Add(MenuUIEvents::OnCancelPurchaseButtonClicked.Connect([this] { _confirming = false; }));
    Preview(OnCollapseChanged, &CarLoad::UpdateCollapse);
    TuningWindowsEvents::SendOnCollapseWindowActivated(true);
    LoadCollapse();
}

void Collapse::OnDisable() {
    _subscriptions.Clear();
    StopPreviews();
    _confirming = false;
    TuningWindowsEvents::SendOnCollapseWindowActivated(false);
    // Runs after StopPreviews, so it puts the sliders back without previewing on the car; the
    // closing notice above is what restores the model.
    LoadCollapse();
}

void Collapse::UpdateCollapse() {
    const Ui::Slider* height = _slider.Get();
    const Ui::Slider* camber = _camberSlider.Get();
    OnCollapseChanged.Raise(height ? height->Value() : 0.0f, camber ? camber->Value() : 0.0f, CarIndex());
}

void Collapse::LoadCollapse() {
    // A height or camber never bought loads as 0.
    if (Ui::Slider* height = _slider.Get()) height->SetValue(Store().GetFloat(Key(CollapseKey), 0.0f));
    if (Ui::Slider* camber = _camberSlider.Get()) camber->SetValue(Store().GetFloat(Key(CamberKey), 0.0f));
}

void Collapse::AskToBuy() {
    // Set before the request goes out, because TryBuy ignores a confirm click unless this flag is
    // up.
    _confirming = true;
    MenuUIEvents::SendPurchaseConfirmation(_price, false, nullptr);
}

void Collapse::TryBuy() {
    if (!_confirming) return; // a confirmation another button asked for
    // Cleared before the debit, so one request leads to one purchase at most, even if the confirm
    // notice comes again.
    _confirming = false;
    Wallet* wallet = Wallet::Of(GetRuntime());
    if (!wallet) {
        Log::Error("Collapse: no wallet; the height and camber are not bought");
        return;
    }
    // The debit and the two values it buys (stored by the success notice, at once) in one write.
    _asking = true;
    // Opened before the debit so that the wallet's write and SaveCollapse fall inside it.
    // RemoveDollars answers during the call: success runs Buy, a shortfall runs the handler from
    // OnEnable, and both check _asking, which is why the flag goes up before the call and down
    // after it. On a shortfall this window has stored nothing when the commit comes.
    PrefsStore::Transaction purchase(Store());
    wallet->RemoveDollars(_price);
    purchase.Commit();
    _asking = false;
}

void Collapse::Buy() {
    if (_asking) SaveCollapse(); // only this window's own debit buys the sliders
}

// Uses the same 0 fallback for a missing slider as UpdateCollapse, so the stored pair matches the
// previewed one.
void Collapse::SaveCollapse() {
    PrefsStore& store = Store();
    const Ui::Slider* height = _slider.Get();
    const Ui::Slider* camber = _camberSlider.Get();
    store.SetFloat(Key(CollapseKey), height ? height->Value() : 0.0f);
    store.SetFloat(Key(CamberKey), camber ? camber->Value() : 0.0f);
}

} // namespace Vordane::Menu
