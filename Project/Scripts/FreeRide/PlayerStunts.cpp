/*
 * Passes the current car's detectors to one callback, and repeats that with a fresh connection set
 * whenever the car changes.
 */
#include "Scripts/FreeRide/PlayerStunts.h"

#include "Scripts/FreeRide/CarBestDrift.h"
#include "Scripts/FreeRide/CarBestJump.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"

namespace Vordane {

using namespace Platform;

void PlayerStunts::Follow(const Runtime& runtime, Bind bind) {
    bind_ = std::move(bind);
    PlayerCar& player = PlayerCar::Of(runtime);
    changed_ = player.Changed.Connect([this](const Ref<VehicleController2017>& car) { Attach(car.Get()); });
    // Covers a car that is already there; bind_ must be set by now, as Attach does nothing without
    // it.
    Attach(player.Get());
}

void PlayerStunts::Stop() {
    changed_.Disconnect();
    car_.Clear();
    bind_ = nullptr;
}

void PlayerStunts::Attach(VehicleController2017* car) {
    car_.Clear();
    if (!car || !bind_) return;
    bind_(car->GetComponent<CarBestDrift>(), car->GetComponent<CarBestJump>(), car_);
}

} // namespace Vordane
