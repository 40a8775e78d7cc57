#pragma once
// The showroom's 3D part: floor, walls with light strips, ceiling lights, the turntable and the car
// saved under "CarIndex" standing on it, and the camera that frames it.
namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

namespace Vordane {

struct GarageRoom {
    Platform::GameObject* car = nullptr; // null when the roster has no car
    int carIndex = 0;                    // the roster position shown
};

GarageRoom BuildGarageRoom(Platform::Scene& scene);

} // namespace Vordane
