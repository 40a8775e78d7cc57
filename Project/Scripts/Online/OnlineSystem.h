#pragma once
// The city's traffic with its named drivers: some traffic cars carry a driver's name, which the
// online mode shows over them (NamedCars). Drives exactly as the plain traffic does; in the other
// modes nothing reads the names. The names are scene data, each given to one car: car
// `_initialOffset` + n carries name n, for the first `_carsAmount` names. A car's slot keeps its name
// when traffic moves it somewhere out of sight.
#include <string>
#include <vector>

#include "platform/traffic/TrafficSystem.h"

namespace Vordane::Online {

class OnlineSystem : public Platform::TrafficSystem {
public:
    int _carsAmount = 0;                   // named cars (at most one per name)
    std::vector<std::string> _onlineNames; // their names, in order
    int _initialOffset = 0;                // traffic index of the first named car

    int NamedCount() const;
    // Traffic index of named car n, -1 out of range.
    int NamedCar(int n) const;
    // Its name; empty out of range.
    const std::string& NameOf(int n) const;
};

} // namespace Vordane::Online
