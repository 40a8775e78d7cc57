#pragma once
// The player's car: the one the spawner made, for what acts on it or shows it (driving input,
// cameras, the speed read-out, the horn, the flip button). Several cars can exist at once (the
// garage's models, traffic, later ghosts), so nothing looks the player's car up by type. The
// runtime's own state: PlayerCar::Of(runtime).
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

class VehicleController2017;

class PlayerCar {
public:
    static PlayerCar& Of(const Platform::Runtime& runtime) { return runtime.State<PlayerCar>(); }

    // Null before a car is spawned and once it is destroyed.
    VehicleController2017* Get() const;
    const Platform::Ref<VehicleController2017>& Handle() const { return car_; }
    // Raises Changed when the car differs from the one held (null clears it).
    void Set(VehicleController2017* car);

    // The new car (or a null handle). Listeners should hold the returned connection.
    Platform::Event<Platform::Ref<VehicleController2017>> Changed;
    // The car was put somewhere else at once (respawned, recovered): cameras start behind it again.
    Platform::Event<> Placed;

private:
    Platform::Ref<VehicleController2017> car_;
};
