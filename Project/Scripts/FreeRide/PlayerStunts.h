#pragma once
// What the free-ride screen listens to: the player's car's drift and jump detectors, found again
// whenever the spawner hands over a new car. A listener connects in Bind and lets go in Unbind.
#include <functional>

#include "platform/core/Event.h"
#include "platform/core/Object.h"

class VehicleController2017;

namespace Platform {
class Runtime;
}

namespace Vordane {

class CarBestDrift;
class CarBestJump;

class PlayerStunts {
public:
    using Bind = std::function<void(CarBestDrift*, CarBestJump*, Platform::ConnectionSet&)>;

    // Calls bind with the player's car's detectors now (when there is a car) and for every new car;
    // the connections made for the previous car are dropped first.
    void Follow(const Platform::Runtime& runtime, Bind bind);
    void Stop();

private:
    void Attach(VehicleController2017* car);

    Bind bind_;
    Platform::Connection changed_;
    Platform::ConnectionSet car_;
};

} // namespace Vordane
