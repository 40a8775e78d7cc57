#include "Scripts/Online/OnlineSystem.h"

#include <algorithm>

namespace Vordane::Online {

int OnlineSystem::NamedCount() const { return std::clamp(_carsAmount, 0, int(_onlineNames.size())); }

int OnlineSystem::NamedCar(int n) const { return n >= 0 && n < NamedCount() ? std::max(0, _initialOffset) + n : -1; }

const std::string& OnlineSystem::NameOf(int n) const {
    static const std::string none;
    return n >= 0 && n < NamedCount() ? _onlineNames[size_t(n)] : none;
}

} // namespace Vordane::Online
