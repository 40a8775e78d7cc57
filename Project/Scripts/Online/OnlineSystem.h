#pragma once
// The city's traffic with its drivers' names: drives exactly as the plain traffic does and holds the
// names the online mode hands out to its cars (NamedCars). The names are scene data.
#include <string>
#include <vector>

#include "platform/traffic/TrafficSystem.h"

namespace Vordane::Online {

class OnlineSystem : public Platform::TrafficSystem {
public:
    int _carsAmount = 0;                   // cars that carry a name at once (at most one per name)
    std::vector<std::string> _onlineNames; // the names, each on one car at a time
    int _initialOffset = 0;                // scene data kept with the other two; nothing reads it

    int NamedCount() const;
    // Name n; empty out of range.
    const std::string& NameOf(int n) const;
};

} // namespace Vordane::Online
