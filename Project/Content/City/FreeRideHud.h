#pragma once
// Free ride and online's own content in the city: the stunt screen (drift and jump scores with their
// rank titles and record look, the record banner, the bonus that flies to the corner, the notice of
// collected money, the cameras' reaction to a drift) and the money pickups from Data/pickups.json. Shown in those two modes only.
namespace Platform {
class Scene;
}
class CameraManager;

namespace Vordane {

struct CityModeGroups;
struct PickupsData;

// `cameras`: the driving cameras, which open up during a drift.
void BuildFreeRide(Platform::Scene& scene, const CityModeGroups& groups, const PickupsData& pickups, CameraManager* cameras);

} // namespace Vordane
