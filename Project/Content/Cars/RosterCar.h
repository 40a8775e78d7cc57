#pragma once
// A roster car as the garage and the city build it: the model of its spec with the appearance loader
// (CarLoad) and the upgrade loader, both carrying the car's roster index.
#include "Content/Cars/CarSpec.h"

namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

namespace Vordane {

Platform::GameObject& BuildRosterCar(Platform::Scene& scene, const CarSpec& spec, int carIndex);

} // namespace Vordane
