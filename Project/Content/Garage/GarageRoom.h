#pragma once
// The showroom's 3D part: floor, walls with light strips, ceiling lights and the lit turntable whose
// anchor carries the roster's car models.
namespace Platform {
class Scene;
class Transform;
} // namespace Platform

namespace Vordane {

struct GarageRoom {
    Platform::Transform* carAnchor = nullptr; // on the turntable: the cars' parent
};

GarageRoom BuildGarageRoom(Platform::Scene& scene);

} // namespace Vordane
