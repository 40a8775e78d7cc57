/*
 * Bounds the names by the configured amount: 10 cars with 4 names give 4, a negative amount gives
 * 0.
 */
#include "Scripts/Online/OnlineSystem.h"

#include <algorithm>

namespace Vordane::Online {

int OnlineSystem::NamedCount() const { return std::clamp(_carsAmount, 0, int(_onlineNames.size())); }

const std::string& OnlineSystem::NameOf(int n) const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return n >= 0 && n < NamedCount() ? _onlineNames[size_t(n)] : none;
}

} // namespace Vordane::Online
