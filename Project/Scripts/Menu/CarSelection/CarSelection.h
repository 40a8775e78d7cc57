#pragma once
// The garage's roster on the turntable: every car model is created once when the garage opens, as the
// model alone (inactive), and afterwards only shown or hidden. It owns the shown car's index, the one every
// per-car key of the garage uses, saves it under "CarIndex" on every change (also for a car not
// bought) and announces each change on the garage hub as a locked or an unlocked car before the
// models are swapped. Car 0 is always bought; the last roster entry is the special car that offers
// and rewards hand out.
//
// Indices from outside are checked: a saved "CarIndex" outside the roster shows and saves car 0, a
// jump or an unlock for a car the roster does not have is ignored; each with a warning.
#include <string_view>
#include <vector>

#include "Saves/SaveKeys.h"
#include "Scripts/CarData.h"
#include "Scripts/Menu/CarEntity.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/EventHubs.h"
#include "platform/core/GameObject.h"

class CarLoad;

namespace Platform::Ui {
class Image;
}

namespace Vordane::Menu {

class CarSelection : public Platform::Component {
public:
    static constexpr std::string_view CarIndexKey = Vordane::CarIndexKey;
    static constexpr std::string_view BoughtKey = BoughtCarKey;

    // Raised by UnlockCar with the car's index (also for a car already bought); the tiles hear it.
    static inline Platform::Event<int> CarUnlocked;

    Platform::Ref<Platform::GameObject> _carsTransform; // pose and parent of every created model
    std::vector<CarData> _cars;                         // the roster; its order is the car index
    Platform::Ref<Platform::Ui::Image> _statsImage;     // shows the shown car's Stats picture

    std::vector<Platform::Ref<CarLoad>> Cars; // the created models, in roster order

    void SelectLeft();
    void SelectRight();
    void ChangeCarIndexTo(int index);
    void SetCarIndex(int value, bool save);
    int GetCarIndex() const { return _carIndex; }
    int CarCount() const { return int(_carEntities.size()); }
    int GetCurrentCarPrice() const;
    const CarData* CurrentCar() const;
    const CarEntity* Entity(int index) const;
    Platform::GameObject* ShownModel() const;
    void UnlockCar(int carIndex, bool show);
    void UnlockSpecialCar();
    void UnlockOfferCar();
    static bool IsCarUnlocked(const Platform::Runtime& runtime, int carIndex);

    void Start() override;

    static size_t ListenerCount() { return CarUnlocked.Count(); }
    static void Reset() { Platform::ClearListeners(CarUnlocked); }
    static inline const Platform::HubRegistration registration{"CarSelection", &ListenerCount, &Reset};

private:
    void BuildRoster();
    bool InRoster(int index) const { return index >= 0 && index < int(_carEntities.size()); }

    std::vector<CarEntity> _carEntities;
    int _carIndex = 0;
    int _previousCarIndex = 0;
    int _maxCarIndex = -1;
};

} // namespace Vordane::Menu
