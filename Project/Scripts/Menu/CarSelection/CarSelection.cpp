/*
 * Builds the car models and moves one index through them, with purchases kept as saved flags.
 * Start reads the saved index, builds the roster, marks car 0 bought, announces that the cars are
 * ready and only then shows one. Stepping, jumping and unlocking with show all end in SetCarIndex,
 * which announces, saves and swaps the models in that order. IsCarUnlocked reads the flag from the
 * preferences, so it can answer without a CarSelection instance.
 */
#include "Scripts/Menu/CarSelection/CarSelection.h"

#include "Scripts/CarParts.h"
#include "Scripts/Menu/Customization/CarLoad.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Services.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"

namespace Vordane::Menu {

using namespace Platform;

namespace {

// A showroom car is the model alone (no physics, driver or engine sound); its root rides at axle
// height, so it stands at its rest height above the deck.
void Park(GameObject& car) {
    // Replaces the position given at creation with the parent's origin raised by restHeight; a
    // model without CarPartHandles stays where it was created.
    if (const auto* handles = car.GetComponent<CarPartHandles>())
        car.GetTransform().SetLocalPosition({0.0f, handles->parts.restHeight, 0.0f});
}

} // namespace

void CarSelection::Start() {
    PrefsStore& prefs = Prefs(GetRuntime());
    _carIndex = prefs.GetInt(CarIndexKey, 0);
    BuildRoster();
    if (_carEntities.empty()) {
        Log::Error("CarSelection: the roster has no car to show");
        return;
    }
    if (!InRoster(_carIndex)) {
        Log::Warning("CarSelection: the saved car index " + std::to_string(_carIndex) + " is not a car of the roster of " +
                     std::to_string(_carEntities.size()) + "; showing car 0");
        _carIndex = 0;
    }
    _previousCarIndex = _carIndex;
    // Comes before the first SetCarIndex so that a new save announces car 0 as unlocked. With show
    // true it would also overwrite the saved index with 0.
    UnlockCar(0, false);
    MenuUIEvents::SendCarsInitialized(*this);
    SetCarIndex(_carIndex, true);
}

void CarSelection::BuildRoster() {
    _carEntities.clear();
    _carEntities.reserve(_cars.size());
    Cars.clear();
    GameObject* anchor = _carsTransform.Get();
    Transform* parent = anchor ? &anchor->GetTransform() : &GetTransform();
    for (const CarData& data : _cars) {
        GameObject& model = GetRuntime().Instantiate(data.CarModel, parent->Position(), parent->Rotation(), parent);
        model.SetActive(false);
        Park(model);
        Cars.emplace_back(model.GetComponent<CarLoad>());
        _carEntities.emplace_back(data);
        // Both lists gain one entry per car, which keeps their indices aligned. The entity was
        // just appended, so its index is the size minus one: the third car reads flag 2.
        _carEntities.back().SetCarLocked(!IsCarUnlocked(GetRuntime(), int(_carEntities.size()) - 1));
    }
    // An empty roster gives -1, which UnlockCar then rejects as outside the roster.
    _maxCarIndex = int(Cars.size()) - 1;
}

void CarSelection::SelectLeft() { SetCarIndex(_carIndex - 1, true); }
void CarSelection::SelectRight() { SetCarIndex(_carIndex + 1, true); }

void CarSelection::ChangeCarIndexTo(int index) {
    // Checked here because SetCarIndex would wrap instead: in a roster of 5, index 9 would show
    // car 0.
    if (!InRoster(index)) {
        Log::Warning("CarSelection: no car " + std::to_string(index) + " to show in a roster of " +
                     std::to_string(_carEntities.size()) + "; ignored");
        return;
    }
    SetCarIndex(index, true);
}

void CarSelection::SetCarIndex(int value, bool save) {
    if (_carEntities.empty()) return;
    // Wraps at both ends: with 5 cars the maximum is 4, so 5 becomes 0 and -1 becomes 4.
    const int index = value > _maxCarIndex ? 0 : value < 0 ? _maxCarIndex : value;
    _previousCarIndex = _carIndex;
    _carIndex = index;
    if (IsCarUnlocked(GetRuntime(), index))
        MenuUIEvents::SendChoseUnlockedCar(_carEntities[size_t(index)]);
    else
        MenuUIEvents::SendChoseLockedCar(_carEntities[size_t(index)]);
    if (save) Prefs(GetRuntime()).SetInt(CarIndexKey, index);
    auto model = [this](int i) -> GameObject* {
        CarLoad* car = size_t(i) < Cars.size() ? Cars[size_t(i)].Get() : nullptr;
        return car ? &car->GetGameObject() : nullptr;
    };
    // Hide before show, because both indices can be equal, as on the call from Start or when the
    // shown car is unlocked; the other order would leave that model hidden.
    if (GameObject* previous = model(_previousCarIndex)) previous->SetActive(false);
    if (GameObject* shown = model(_carIndex)) shown->SetActive(true);
    if (Ui::Image* stats = _statsImage.Get(); stats && _cars[size_t(index)].Stats) stats->sprite.texture = _cars[size_t(index)].Stats;
}

int CarSelection::GetCurrentCarPrice() const {
    const CarData* car = CurrentCar();
    return car ? car->Cost : 0;
}

const CarData* CarSelection::CurrentCar() const { return InRoster(_carIndex) ? &_carEntities[size_t(_carIndex)].Data() : nullptr; }

const CarEntity* CarSelection::Entity(int index) const { return InRoster(index) ? &_carEntities[size_t(index)] : nullptr; }

GameObject* CarSelection::ShownModel() const {
    // A negative index becomes a huge size_t, so one comparison rejects both ends.
    CarLoad* car = size_t(_carIndex) < Cars.size() ? Cars[size_t(_carIndex)].Get() : nullptr;
    return car ? &car->GetGameObject() : nullptr;
}

void CarSelection::UnlockCar(int carIndex, bool show) {
    if (!InRoster(carIndex)) {
        Log::Warning("CarSelection: no car " + std::to_string(carIndex) + " to unlock; ignored");
        return;
    }
    const std::optional<std::string> key = ComposeKey(BoughtKey, carIndex);
    // The flag must be set before SetCarIndex below, which reads it to choose the announcement;
    // otherwise a car just bought would be announced as locked.
    if (!IsCarUnlocked(GetRuntime(), carIndex) && key) SetBool(Prefs(GetRuntime()), *key, true);
    _carEntities[size_t(carIndex)].UnlockCar();
    if (show) SetCarIndex(carIndex, true);
    CarUnlocked.Raise(carIndex);
}

void CarSelection::UnlockSpecialCar() { UnlockCar(_maxCarIndex, true); }
void CarSelection::UnlockOfferCar() { UnlockCar(_maxCarIndex, true); }

bool CarSelection::IsCarUnlocked(const Platform::Runtime& runtime, int carIndex) {
    const std::optional<std::string> key = ComposeKey(BoughtKey, carIndex);
    // A car with no key or no saved flag counts as locked.
    return key && GetBool(Prefs(runtime), *key, false);
}

} // namespace Vordane::Menu
