/*
 * Stores the new handle before raising Changed, so a listener that calls Get already sees it.
 */
#include "Vehicle/PlayerCar.h"

#include "Vehicle/VehicleController2017.h"

VehicleController2017* PlayerCar::Get() const { return car_.Get(); }

void PlayerCar::Set(VehicleController2017* car) {
    const Platform::Ref<VehicleController2017> next(car);
    if (next == car_) return;
    car_ = next;
    Changed.Raise(car_);
}
